// The game's side of the asset packs: its requests go to the page
// (Module.requestPack in kolvex.html), with where each file lies in the pack;
// a pack the page has whole, its pictures decoded, is copied into the
// program's memory, where it stays for the rest of the run; the page lets its
// own copy of the bytes go once the game has it, and keeps the pictures.
mergeInto(LibraryManager.library, {
  kolvex_request_pack: function (index, name, length) {
    Module.requestPack(index, UTF8ToString(name), length);
  },
  kolvex_pack_file: function (index, offset, length) {
    Module.packFile(index, offset, length);
  },
  kolvex_take_pack__deps: ['malloc'],
  kolvex_take_pack: function (index) {
    const bytes = Module.packBytes(index);
    if (!bytes) return 0;
    const at = _malloc(bytes.length);
    if (!at) return 0; // no memory now: asked again next frame
    HEAPU8.set(bytes, at);
    Module.packTaken(index, at);
    return at;
  },
  // The picture whose file lies at `at`, as the browser decoded it in bands of
  // rows, uploaded band by band into a new texture of emscripten's GL table, so
  // raylib draws and deletes it as its own; its width and height go to `size`.
  // 0 when the page holds no such picture. The pixels never pass through the
  // program's memory.
  kolvex_upload_picture__deps: ['$GL'],
  kolvex_upload_picture: function (at, size) {
    const picture = Module.packedPicture(at);
    if (!picture) return 0;
    const gl = GLctx;
    const texture = gl.createTexture();
    const id = GL.getNewId(GL.textures);
    texture.name = id;
    GL.textures[id] = texture;
    gl.bindTexture(gl.TEXTURE_2D, texture);
    // As raylib makes a texture in WebGL 1, where a side that is not a power
    // of two cannot repeat.
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, picture.width, picture.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    let y = 0;
    for (const band of picture.bands) {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, y, gl.RGBA, gl.UNSIGNED_BYTE, band);
      y += band.height;
    }
    gl.bindTexture(gl.TEXTURE_2D, null);
    HEAP32[size >> 2] = picture.width;
    HEAP32[(size >> 2) + 1] = picture.height;
    return id;
  },
});
