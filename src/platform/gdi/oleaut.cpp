// OLE color translation and picture objects.
#include "platform/gdi/oleaut.h"

#include "platform/gdi/gdi32.h"
#include "platform/gdi/objects.h"
#include "platform/user32.h"

namespace oleaut {

HRESULT OleTranslateColor(int32_t clr, HPALETTE hpal, COLORREF* out) {
    const uint32_t u = static_cast<uint32_t>(clr);
    COLORREF result = 0;
    // The top byte selects how the rest is read.
    switch (u >> 24) {
        case 0x00: result = u; break;
        case 0x80: {
            const int index = static_cast<int>(u & 0xFF);
            // 0x80 means a system colour index in the low byte.
            if (index >= COLOR_COUNT) return E_INVALIDARG;
            result = user32::GetSysColor(index);
            break;
        }
        case 0x01: {
            // Palette indexes use the low 16 bits and default to the stock palette, so 0x01000003
            // gives that palette's entry 3.
            HPALETTE pal = hpal ? hpal : gdi32::GetStockObject(gdi32::DEFAULT_PALETTE);
            auto* p = gdi32::detail::Get<gdi32::detail::PaletteObj>(pal);
            const size_t index = u & 0xFFFF;
            if (!p || index >= p->entries.size()) return E_INVALIDARG;
            result = p->entries[index];
            break;
        }
        case 0x02:
            // 32-bit surfaces show every RGB value: the palette changes nothing.
            if (hpal && !gdi32::detail::Get<gdi32::detail::PaletteObj>(hpal)) return E_INVALIDARG;
            result = u & 0x00FFFFFF;
            break;
        default: return E_INVALIDARG;
    }
    // out is optional, so a null pointer only validates the colour.
    if (out) *out = result;
    return S_OK;
}

Picture::~Picture() {
    // Pictures that do not own their handle leave it alive.
    if (!m_owns) return;
    if (m_type == PICTYPE_ICON)
        gdi32::DestroyIcon(m_handle);
    else if (m_type == PICTYPE_BITMAP)
        gdi32::DeleteObject(m_handle);
}

std::shared_ptr<Picture> OleCreatePictureIndirect(const PICTDESC* desc, bool own) {
    // Only a descriptor size of 16 is accepted.
    if (!desc || desc->cbSizeofstruct != 16) return nullptr;
    if (desc->picType == static_cast<UINT>(PICTYPE_ICON)) {
        // The handle must be a live object of the stated type; other picture types are refused.
        if (!gdi32::GetIconPixels(desc->handle, nullptr, nullptr, nullptr)) return nullptr;
    } else if (desc->picType == static_cast<UINT>(PICTYPE_BITMAP)) {
        if (!gdi32::GetBitmapInfo(desc->handle, nullptr, nullptr, nullptr)) return nullptr;
    } else {
        return nullptr;
    }
    return std::make_shared<Picture>(static_cast<int16_t>(desc->picType), desc->handle, own);
}

}  // namespace oleaut
