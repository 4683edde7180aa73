/*
 * Queues the boot's pieces without running them; BootPhase::RunFrame does that later, in the order
 * added here. The pieces keep a reference to the platform, so it must outlive them.
 */
#include "app/LateDeviceBoot.h"

#include <utility>

#include "engine/core/Scene.h"
#include "scene/BootScene.h"

namespace app {

void AddLateDeviceBoot(BootPhase& boot, run::Platform& platform, std::function<bool()> drawingReady,
                       std::function<bool()> drawingStarted) {
    using Progress = BootPhase::Progress;
    platform.engine.scene().SetBuilder(scene::BuildBootScene);
    boot.Add(
        "audio",
        [&platform](const scene::BootBudget&) {
            platform.OpenAudio();
            return Progress::Done;
        },
        true);
    auto addRenderer = [&] {
        boot.Add(
            "renderer",
            // Once the renderer could not start the game, the boot stays here.
            [&platform, failed = false, ready = std::move(drawingReady),
             started = std::move(drawingStarted)](const scene::BootBudget&) mutable {
                // Testing failed first keeps StartDrawing from running again. Waiting, unlike
                // Done, also holds back the drawing steps queued behind this piece.
                if (failed || !ready()) return Progress::Waiting;
                platform.StartDrawing();
                if (started()) return Progress::Done;
                failed = true;
                return Progress::Waiting;
            },
            true);
    };
    bool drawingAdded = false;
    for (scene::BootStep& step : scene::BootSteps()) {
        if (step.draws && !drawingAdded) {
            // Goes in just ahead of the first step that draws. It moves the two callbacks away, so
            // it may run only once, hence drawingAdded.
            addRenderer();
            drawingAdded = true;
        }
        boot.Add(step.name,
                 [&platform, run = std::move(step.run)](const scene::BootBudget& budget) {
                     return run(platform.engine.scene(), budget) ? Progress::Done : Progress::More;
                 });
    }
    // With no drawing step in the list, the renderer still gets made, last.
    if (!drawingAdded) addRenderer();
}

}  // namespace app
