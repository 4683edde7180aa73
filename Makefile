# The front door: every target installs what it needs, configures and builds.
#   make run [ARGS='...']   build and play (window with a display, headless demo without)
#   make test [SANITIZE=1]  build and run every test
#   make bench              build and run the benchmarks
SANITIZE ?= 0
ARGS ?=
JOBS ?= $(shell nproc)

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DBREAKFAST_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps base

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/breakfast $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 300

# The bench peers are installed first and the build configured again, so that a build folder
# made before they were there finds them.
bench: deps
	@scripts/install-deps bench
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	$(BUILD_DIR)/bench/breakfast_bench

clean:
	rm -rf build build-sanitize
