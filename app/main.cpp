#include "engine/Log.h"

int main() {
    engine::Log::Info("Breakfast starting");
    return 0;
}
