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
  // rows, uploaded into a texture of emscripten's GL table, so raylib draws and
  // deletes it as its own: `bands` more of its bands (all that remain when 0).
  // The texture's id once its last band is in, else 0; its width and height go
  // to `size`, which stays 0 when the page holds no such picture. The pixels
  // never pass through the program's memory.
  kolvex_upload_picture__deps: ['$GL'],
  kolvex_upload_picture: function (at, bands, size) {
    const picture = Module.packedPicture(at);
    if (!picture) return 0;
    HEAP32[size >> 2] = picture.width;
    HEAP32[(size >> 2) + 1] = picture.height;
    const gl = GLctx;
    if (!picture.texture) {
      picture.texture = gl.createTexture();
      picture.texture.name = GL.getNewId(GL.textures);
      GL.textures[picture.texture.name] = picture.texture;
      picture.uploaded = 0;
      gl.bindTexture(gl.TEXTURE_2D, picture.texture);
      // As raylib makes a texture in WebGL 1, where a side that is not a power
      // of two cannot repeat.
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, picture.width, picture.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    } else {
      gl.bindTexture(gl.TEXTURE_2D, picture.texture);
    }
    const last = bands > 0 ? Math.min(picture.bands.length, picture.uploaded + bands) : picture.bands.length;
    // Every band but the last is as tall as the first.
    for (; picture.uploaded < last; ++picture.uploaded) {
      const top = picture.uploaded * picture.bands[0].height;
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, top, gl.RGBA, gl.UNSIGNED_BYTE, picture.bands[picture.uploaded]);
    }
    gl.bindTexture(gl.TEXTURE_2D, null);
    if (picture.uploaded < picture.bands.length) return 0;
    // Whole: the game owns the texture now, and another load makes a new one.
    const id = picture.texture.name;
    picture.texture = null;
    return id;
  },
});
