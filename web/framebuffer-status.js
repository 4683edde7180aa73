// Linked into the game as an emscripten JavaScript library (web/CMakeLists.txt).
//
// SDL's GLES2 renderer asks for the framebuffer's status every time it makes a texture its
// target, and the game does every frame (it draws into its screen texture, then copies that into
// the window). WebGL answers the question with a round trip that waits until the GPU has worked
// through everything sent so far: the page freezes for as long as the GPU is busy, hundreds of
// milliseconds in the first frames after the boot's picture uploads. SDL's targets are RGBA,
// unsigned-byte textures of a size it checked, attached alone, and WebGL guarantees that such a
// framebuffer is complete, so only a framebuffer with anything else attached is asked.
mergeInto(LibraryManager.library, {
  emscripten_glCheckFramebufferStatus__sig: 'ii',
  emscripten_glCheckFramebufferStatus: function(target) {
    // FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE of an attachment point: TEXTURE, RENDERBUFFER or NONE
    // (the one query that is valid whatever is attached).
    var type = function(point) { return GLctx.getFramebufferAttachmentParameter(target, point, 0x8CD0); };
    var alone = GLctx.getParameter(0x8CA6) &&  // FRAMEBUFFER_BINDING: not the window's
        type(0x8CE0) === 0x1702 &&  // COLOR_ATTACHMENT0: a TEXTURE
        type(0x8D00) === 0 && type(0x8D20) === 0 && type(0x821A) === 0;  // no depth, stencil
    return alone ? 0x8CD5 /* FRAMEBUFFER_COMPLETE */ : GLctx.checkFramebufferStatus(target);
  },
});
