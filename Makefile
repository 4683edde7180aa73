# The front door: every target installs what it needs, configures and builds.
#   make run [ARGS='...']   build and play (window with a display, headless demo without)
#   make test [SANITIZE=1]  build and run every test
#   make bench              build and run the benchmarks and the frame-time figures
#   make soak [SOAK_SESSIONS=200] [SANITIZE=1]  play whole sessions in one process, check memory
#   make fuzz [FUZZ_SECONDS=60]  build the fuzz targets (clang) and run each for that long
#   make web                the browser build (emscripten) into build-web/site
#   make serve-web [PORT=8000] [HOST=127.0.0.1] [TLS=DIR]  serve it (HOST=0.0.0.0: to the network;
#                           TLS: https with DIR/server.pem and DIR/server.key, see README's Browser)
#   make test-web           the browser tests (web/test/*.test.mjs): the build played in headless chromium
#   make test-web-engines [ENGINES=gecko,gecko-webgl,webkit]  the build played in Gecko and WebKit
#   make web-figures [RUNS=5]  the browser build's figures with its CPU slowed 4x (web/test/figures.mjs)
#   make web-audit [RUNS=3] the browser's own audit (Lighthouse, mobile) of the served site (web/test/audit.mjs)
#   make format             rewrites every C++ file in its clang-format form (make test checks it)
SANITIZE ?= 0
FUZZ_SECONDS ?= 60
SOAK_SESSIONS ?= 200
ARGS ?=
ENGINES ?= gecko,gecko-webgl,webkit
JOBS ?= $(shell nproc)

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DBREAKFAST_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: all deps configure build run test bench soak fuzz clean web serve-web test-web test-web-engines \
	web-figures web-audit format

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
	$(PIN_ONE_CORE) $(BUILD_DIR)/tools/frame-times/frame-times --runs 5 1280x720 1920x1080 3840x2160

# The frame-time figures are measured on one core when taskset is there.
PIN_ONE_CORE = $(shell command -v taskset >/dev/null 2>&1 && echo taskset -c 0)

# Whole sessions one after another in one process; fails on memory growth or (SANITIZE=1) a leak.
soak: build
	$(BUILD_DIR)/tools/soak/soak $(SOAK_SESSIONS)

# libFuzzer targets in their own clang build with the sanitizers (fuzz/README.md).
fuzz: deps
	@scripts/install-deps fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBREAKFAST_FUZZ=ON \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	scripts/run-fuzz build-fuzz $(FUZZ_SECONDS)

# The browser build. The pictures and sounds come from the desktop build's asset pipeline; the
# SDL libraries are built from Debian's source packages once (scripts/build-web-deps caches them).
WEB_DIR ?= build-web
PORT ?= 8000
HOST ?= 127.0.0.1
WEB_ENV = NODE_PATH=/usr/share/nodejs

web: deps
	@scripts/install-deps web
	@[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build --target breakfast_assets -j $(JOBS)
	$(WEB_ENV) scripts/build-web-deps $(WEB_DIR)
	@[ -f $(WEB_DIR)/game/build.ninja ] || $(WEB_ENV) emcmake cmake -S web -B $(WEB_DIR)/game -G Ninja \
	    -DBREAKFAST_WEB_DEPS=$(CURDIR)/$(WEB_DIR)/deps/prefix -DBREAKFAST_WEB_DATA=$(CURDIR)/build/data \
	    -DBREAKFAST_WEB_OUT=$(CURDIR)/$(WEB_DIR)/site
	$(WEB_ENV) cmake --build $(WEB_DIR)/game -j $(JOBS)

serve-web: web
	python3 web/serve.py $(WEB_DIR)/site --port $(PORT) --host $(HOST) \
	    $(if $(TLS),--tls-cert $(TLS)/server.pem --tls-key $(TLS)/server.key)

test-web: web
	@scripts/install-deps web-test
	scripts/install-playwright $(WEB_DIR)/npm
	cmake --build build --target config-server -j $(JOBS)
	@for test in web/test/*.test.mjs; do \
	    echo "test-web: $$test"; \
	    node $$test --site $(WEB_DIR)/site --out $(WEB_DIR)/test-results \
	        --modules $(WEB_DIR)/npm/node_modules \
	        --config-server build/tools/config-server/config-server || exit 1; \
	done

test-web-engines: web
	@scripts/install-deps web-engines
	scripts/install-engine-drivers $(WEB_DIR)/npm-engines
	cmake --build build --target config-server -j $(JOBS)
	node web/test/engines/engines.test.mjs --site $(WEB_DIR)/site --out $(WEB_DIR)/test-results \
	    --engine-modules $(WEB_DIR)/npm-engines/node_modules --engines $(ENGINES) \
	    --config-server build/tools/config-server/config-server

# Figures, not tests: printed with their goals, met or missed, never a failure.
RUNS ?=
WEB_RIG = --site $(WEB_DIR)/site --out $(WEB_DIR)/test-results --modules $(WEB_DIR)/npm/node_modules

web-figures: web
	@scripts/install-deps web-test
	scripts/install-playwright $(WEB_DIR)/npm
	node web/test/figures.mjs $(WEB_RIG) $(if $(RUNS),--runs $(RUNS))

web-audit: web
	@scripts/install-deps web-test
	scripts/install-playwright $(WEB_DIR)/npm
	scripts/install-lighthouse $(WEB_DIR)/lighthouse
	node web/test/audit.mjs $(WEB_RIG) --lighthouse $(WEB_DIR)/lighthouse $(if $(RUNS),--runs $(RUNS))

format: deps
	scripts/cxx-files | xargs -0 clang-format -i --style=file

clean:
	rm -rf build build-sanitize build-fuzz build-web
