// Builds the service hub's scene object from the build settings: the hub, both ad network
// adapters, and the child objects the hub's start-up looks for (the promotion banner canvas
// with its nine placements, the promotion video canvas with its holder and player, the
// preloader, the social-share canvas, the two consent pop-ups and the message pop-up). The
// children are built inactive where the game starts with them hidden; their look (pictures,
// labels, buttons) is scene content that the scene adds under them.
//
// The hub's creation hook runs when Build returns (the object is activated last), so the
// consent question is asked, or the delayed start begins, at that moment.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
struct Settings;
}  // namespace engine

namespace services {

class NorqUtilities;

class NorqHubBuilder {
  public:
    // The hub object is a root object named "NorqUtilities".
    static NorqUtilities* Build(engine::Scene& scene, const engine::Settings& settings);
};

}  // namespace services
