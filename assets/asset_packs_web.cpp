// The asset packs in the browser: the page fetches them (web/asset_packs.js
// hands the requests to it), has the browser decode each pack's pictures and
// copies the pack whole into the program's memory; the game uploads each
// decoded picture straight into a texture, whole or a band of rows a frame.
#include "assets/asset_packs.h"

#include "assets/embedded_assets.h"

extern "C" {
void kolvex_request_pack(int index, const char* name, int length);
void kolvex_pack_file(int index, int offset, int length);
unsigned char* kolvex_take_pack(int index);
unsigned int kolvex_upload_picture(const unsigned char* bytes, int bands, int* size);
}

// The page learns where each file of the pack lies, to find its pictures.
void requestAssetPack(int index, const char* name, int length) {
    kolvex_request_pack(index, name, length);
    for (const EmbeddedFile& file : kEmbeddedFiles) {
        if (file.pack == index + 1) {
            kolvex_pack_file(index, file.offset, file.length);
        }
    }
}

const unsigned char* takeAssetPack(int index) {
    return kolvex_take_pack(index);
}

PackedUpload uploadPackedPicture(const unsigned char* bytes, Upload upload) {
    int size[2] = {0, 0};
    const int bands = upload == Upload::OneBand ? 1 : 0;
    const unsigned int id = kolvex_upload_picture(bytes, bands, size);
    if (id == 0) {
        return PackedUpload{size[0] > 0, Texture2D{}};
    }
    // The line raylib writes for a texture it loads, so the log reads the same.
    TraceLog(LOG_INFO,
             "TEXTURE: [ID %u] Texture loaded successfully (%ix%i | R8G8B8A8 | 1 mipmaps)", id,
             size[0], size[1]);
    return PackedUpload{true,
                        Texture2D{id, size[0], size[1], 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}};
}
