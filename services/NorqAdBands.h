// The two bands along the screen's top and bottom edges where the ads stay, so that nothing a
// child taps or watches lies under one: the mediation network's banner, the promotion banner in
// every one of its nine places (the middle row is drawn in a band too, at the same horizontal
// place) and the promotion video with its name. The house ads cover the whole screen and stand
// outside the bands' rule: they take every press while they are up.
//
// Sizes are in the game's UI units, where the screen is always kScreenHeight units high and as
// wide as its shape makes it (UIRoot's virtual resolution), so the bands hold on every screen
// size. The hub draws its promotion in these units; the mediation network's banner is 90 pixels
// high from 720 pixels of screen height up and 50 below, at most a band's height on screens of
// 400 pixels or more.
//
// The band the mediation banner leaves free (the top one while it is at the bottom, as shipped)
// takes the promotion placements the hub chooses itself: the middle row and the video.
#pragma once

namespace services {

struct NorqAdBands {
    static constexpr float kScreenHeight = 720;
    static constexpr float kHeight = 90;

    // The promotion banner (4:1, as its pictures are drawn) and the video (16:9) fill a band's
    // height.
    static constexpr int kBannerWidth = 360;
    static constexpr int kBannerHeight = 90;
    static constexpr int kVideoWidth = 160;
    static constexpr int kVideoHeight = 90;

    // The lowest line of the top band and the highest of the bottom band, from the screen's
    // middle: what the screens' targets keep between.
    static constexpr float kTopBandBottom = kScreenHeight / 2 - kHeight;
    static constexpr float kBottomBandTop = -kTopBandBottom;
};

}  // namespace services
