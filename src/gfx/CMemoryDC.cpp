// CMemoryDC's surface: creation and growth, fills, lines, 3-D frames, pixels,
// copies, text color, fonts and text.
#include "gfx/CMemoryDC.h"

#include <vector>

#include "gfx/vb_errors.h"
#include "platform/gdi/gdi32.h"
#include "platform/gdi/kernel32.h"
#include "platform/swallowed.h"
#include "platform/utf.h"

using namespace gfx;

// Releases the bitmap, font and device context through pDestroyMemDC; an error from that is
// reported through diag::TellSwallowed and goes no further.
CMemoryDC::~CMemoryDC() {
    try {
        pDestroyMemDC();
    } catch (...) {
        // A destructor must not throw.
        diag::TellSwallowed("CMemoryDC's destructor");
    }
}

// Always destroys the current surface first, so any size or scale change gives a new, blank
// bitmap; nothing drawn before is kept.
void CMemoryDC::pCreateMemDC(int32_t cx, int32_t cy) {
    Guarded("pCreateMemDC", [&] {
        pDestroyMemDC();
        HDC hdcDisplay = gdi32::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        // The scale is set on the display context before the compatible context and bitmap are
        // made from it, so both get that scale.
        gdi32::SetDeviceScale(hdcDisplay, m_lScale);
        m_hDC = gdi32::CreateCompatibleDC(hdcDisplay);
        m_hBmp = gdi32::CreateCompatibleBitmap(hdcDisplay, cx, cy);
        m_hBmpOld = gdi32::SelectObject(m_hDC, m_hBmp);
        // When the bitmap cannot be selected, everything is released again and the size stays 0 ×
        // 0, so IsCreated reports false.
        if (m_hBmpOld != 0) {
            m_lWidth = cx;
            m_lHeight = cy;
        } else {
            pDestroyMemDC();
        }
        gdi32::SetBkMode(m_hDC, gdi32::TRANSPARENT);
        // The display context is only a template; the memory context and bitmap are made from it
        // before it is deleted.
        gdi32::DeleteDC(hdcDisplay);
    });
}

// Order matters: the original bitmap and font are put back into the context before their own
// handles are deleted, and the context is deleted last because those selections need it.
void CMemoryDC::pDestroyMemDC() {
    Guarded("pDestroyMemDC", [&] {
        if (m_hBmpOld != 0) {
            gdi32::SelectObject(m_hDC, m_hBmpOld);
            m_hBmpOld = 0;
        }
        if (m_hBmp != 0) {
            gdi32::DeleteObject(m_hBmp);
            m_hBmp = 0;
        }
        if (m_hFontOld != 0) {
            gdi32::SelectObject(m_hDC, m_hFontOld);
            m_hFontOld = 0;
        }
        if (m_hFont != 0) {
            gdi32::DeleteObject(m_hFont);
            m_hFont = 0;
        }
        m_lWidth = 0;
        m_lHeight = 0;
        if (m_hDC != 0) {
            gdi32::DeleteDC(m_hDC);
            m_hDC = 0;
        }
    });
}

// Asks the platform version on every call; the answer decides between the wide and narrow text
// calls in DrawText and Extent.
bool CMemoryDC::pIsNT() const {
    kernel32::OSVERSIONINFOA info;
    info.dwOSVersionInfoSize = 148;
    kernel32::GetVersionExA(&info);
    return info.dwPlatformId == kernel32::VER_PLATFORM_WIN32_NT;
}

// Only grows: Width(80) on a 100-wide surface does nothing, while Width(120) remakes it as 120 ×
// the current height, blank.
void CMemoryDC::Width(int32_t lW) {
    if (lW > m_lWidth) pCreateMemDC(lW, m_lHeight);
}

void CMemoryDC::Height(int32_t lH) {
    if (lH > m_lHeight) pCreateMemDC(m_lWidth, lH);
}

// Scales outside 1..8 raise overflow. The same scale is a no-op. Before the surface exists, the
// scale is only stored and is used when the surface is made.
void CMemoryDC::Scale(int32_t lScale) {
    Guarded("Scale", [&] {
        if (lScale < 1 || lScale > 8) RaiseOverflow();
        if (lScale == m_lScale) return;
        m_lScale = lScale;
        if (IsCreated()) pCreateMemDC(m_lWidth, m_lHeight);
    });
}

void CMemoryDC::FillRect(int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom, int32_t lColor, HDC lhDc) {
    Guarded("FillRect", [&] {
        if (!IsCreated()) return;
        // Only the drawing target changes with lhDc; the edge used for a reversed coordinate is
        // still this surface's size.
        const HDC target = lhDc != 0 ? lhDc : m_hDC;
        HBRUSH brush = 0;
        HGDIOBJ old = 0;
        if (lColor != -1) {
            brush = gdi32::CreateSolidBrush(static_cast<COLORREF>(TranslateColor(lColor)));
            old = gdi32::SelectObject(target, brush);
        }
        // For example, FillRect(10, 5, -1, -1, c) on a 200 × 30 surface fills from (10, 5) to
        // (200, 30).
        const RECT rc{lLeft, lTop, lRight < lLeft ? m_lWidth : lRight, lBottom < lTop ? m_lHeight : lBottom};
        if (lColor != -1) {
            gdi32::FillRect(target, &rc, brush);
            gdi32::SelectObject(target, old);
            gdi32::DeleteObject(brush);
        }
    });
}

// A color of -1 leaves the surface untouched, because FillRect makes no brush for it.
void CMemoryDC::Cls(int32_t lColor) { FillRect(0, 0, m_lWidth, m_lHeight, lColor, 0); }

void CMemoryDC::Draw3DRect(int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom, int32_t oTopLeftColor,
                           int32_t oBottomRightColor) {
    // The first color draws the left edge from lBottom-1 up to lTop, then the top edge to
    // lRight-1. For 0,0,10,10 that is (0,9) to (0,0) to (9,0).
    Guarded("Draw3DRect", [&] {
        if (!IsCreated()) return;
        HPEN pen = gdi32::CreatePen(gdi32::PS_SOLID, 1, static_cast<COLORREF>(TranslateColor(oTopLeftColor)));
        HGDIOBJ old = gdi32::SelectObject(m_hDC, pen);
        gdi32::MoveToEx(m_hDC, lLeft, Sub(lBottom, 1), nullptr);
        gdi32::LineTo(m_hDC, lLeft, lTop);
        gdi32::LineTo(m_hDC, Sub(lRight, 1), lTop);
        gdi32::SelectObject(m_hDC, old);
        gdi32::DeleteObject(pen);
        // A frame with no width gets only its top-left lines.
        if (lLeft == lRight) return;
        pen = gdi32::CreatePen(gdi32::PS_SOLID, 1, static_cast<COLORREF>(TranslateColor(oBottomRightColor)));
        old = gdi32::SelectObject(m_hDC, pen);
        // The pen goes on from where the top edge ended, (lRight-1, lTop). The bottom line ends at
        // lLeft-1 because LineTo leaves out its end point, so pixel lLeft is still drawn.
        gdi32::LineTo(m_hDC, Sub(lRight, 1), Sub(lBottom, 1));
        gdi32::LineTo(m_hDC, Sub(lLeft, 1), Sub(lBottom, 1));
        gdi32::SelectObject(m_hDC, old);
        gdi32::DeleteObject(pen);
    });
}

// Not wrapped in Guarded. A new pen is made and deleted for each target. The given context is
// drawn first, then the surface.
void CMemoryDC::DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color, HDC lhDc) {
    if (!IsCreated()) return;
    auto line = [&](HDC target) {
        HPEN pen = gdi32::CreatePen(gdi32::PS_SOLID, 1, static_cast<COLORREF>(TranslateColor(Color)));
        HGDIOBJ old = gdi32::SelectObject(target, pen);
        gdi32::MoveToEx(target, X1, Y1, nullptr);
        gdi32::LineTo(target, X2, Y2);
        gdi32::SelectObject(target, old);
        gdi32::DeleteObject(pen);
    };
    if (lhDc != 0) line(lhDc);
    line(m_hDC);
}

void CMemoryDC::SetPixel(int32_t x, int32_t y, int32_t lColor) {
    Guarded("SetPixel", [&] {
        // The color goes to the platform as given; unlike the other drawing calls, it is not
        // passed through TranslateColor.
        if (IsCreated()) gdi32::SetPixel(m_hDC, x, y, static_cast<COLORREF>(lColor));
    });
}

int32_t CMemoryDC::GetPixel(int32_t x, int32_t y, HDC lhDc) const {
    return Guarded("GetPixel", [&]() -> int32_t {
        if (!IsCreated()) return 0;
        // The sentinel for this surface is -1, not 0. Before the surface exists, the result is 0.
        return static_cast<int32_t>(gdi32::GetPixel(lhDc == static_cast<HDC>(-1) ? m_hDC : lhDc, x, y));
    });
}

void CMemoryDC::BitBlt(HDC hdcDest, int32_t xDest, int32_t yDest, int32_t lWidth, int32_t lHeight, int32_t xSrc,
                       int32_t ySrc, uint32_t dwRop, HDC lhdcSrc) {
    Guarded("BitBlt", [&] {
        if (!IsCreated()) return;
        // A width or height of 0 means the whole surface; a source of 0 means this surface.
        const int32_t w = lWidth == 0 ? m_lWidth : lWidth;
        const int32_t h = lHeight == 0 ? m_lHeight : lHeight;
        gdi32::BitBlt(hdcDest, xDest, yDest, w, h, lhdcSrc != 0 ? lhdcSrc : m_hDC, xSrc, ySrc, dwRop);
    });
}

int32_t CMemoryDC::ForeColor() const {
    return Guarded("ForeColor", [&]() -> int32_t {
        if (!IsCreated()) return 0;
        return static_cast<int32_t>(gdi32::GetTextColor(m_hDC));
    });
}

void CMemoryDC::ForeColor(int32_t lValue) {
    Guarded("ForeColor", [&] {
        if (IsCreated()) gdi32::SetTextColor(m_hDC, static_cast<COLORREF>(TranslateColor(lValue)));
    });
}

void CMemoryDC::Font(const std::shared_ptr<StdFont>& oValue) {
    Guarded("Font", [&] {
        if (!IsCreated()) return;
        if (!oValue) RaiseObjectNotSet();
        gdi32::LOGFONTA lf;
        // The name is cut to at most LF_FACESIZE-1 by utf::CutUtf8, leaving room for the
        // terminator written after it.
        const std::string face = utf::CutUtf8(oValue->Name(), gdi32::LF_FACESIZE - 1);
        face.copy(lf.lfFaceName, face.size());
        lf.lfFaceName[face.size()] = 0;
        // A charset outside 0..255 raises overflow instead of being cut down to a byte.
        if (oValue->Charset() < 0 || oValue->Charset() > 255) RaiseOverflow();
        lf.lfCharSet = static_cast<BYTE>(oValue->Charset());
        lf.lfItalic = oValue->Italic() ? 1 : 0;
        lf.lfUnderline = oValue->Underline() ? 1 : 0;
        lf.lfStrikeOut = oValue->Strikethrough() ? 1 : 0;
        lf.lfWeight = oValue->Weight();
        // Pixels per inch × points in fixed point (four decimals), rounded
        // half to even, then divided by -72: a negative height asks for the
        // character height.
        int64_t product = 0;
        if (__builtin_mul_overflow(int64_t{gdi32::GetDeviceCaps(m_hDC, gdi32::LOGPIXELSY)},
                                   oValue->SizeTenThousandths(), &product))
            RaiseOverflow();  // far beyond the 32-bit height below as well
        // C++ division truncates toward zero; for a negative product, q and r are moved to the
        // floor so that r is in 0..9999 before rounding.
        int64_t q = product / 10000, r = product % 10000;
        if (r < 0) {
            r += 10000;
            --q;
        }
        // Example: 96 pixels per inch at 12 pt gives a size of 120000 and a product of 11,520,000.
        // That is q 1152 and r 0, so the height is 1152 / -72 = -16.
        if (r > 5000 || (r == 5000 && (q & 1))) ++q;
        if (q < INT32_MIN || q > INT32_MAX) RaiseOverflow();
        lf.lfHeight = static_cast<int32_t>(q) / -72;
        // The old font goes back into the context before the previous created font is deleted, so
        // a font is never deleted while it is selected.
        if (m_hFont != 0) {
            gdi32::SelectObject(m_hDC, m_hFontOld);
            gdi32::DeleteObject(m_hFont);
        }
        m_hFont = gdi32::CreateFontIndirectA(&lf);
        m_hFontOld = gdi32::SelectObject(m_hDC, m_hFont);
    });
}

// Builds a new StdFont from the context's current metrics each call; changing it does not change
// the surface.
std::shared_ptr<StdFont> CMemoryDC::Font() const {
    return Guarded("Font", [&]() -> std::shared_ptr<StdFont> {
        if (!IsCreated()) return nullptr;
        gdi32::TEXTMETRICA tm;
        gdi32::GetTextMetricsA(m_hDC, &tm);
        char face[80] = {};
        gdi32::GetTextFaceA(m_hDC, 80, face);
        auto font = std::make_shared<StdFont>();
        font->Name(face);
        font->Bold(tm.tmWeight >= 400);
        font->Charset(tm.tmCharSet);
        font->Italic(tm.tmItalic != 0);
        font->Strikethrough(tm.tmStruckOut != 0);
        font->Underline(tm.tmUnderlined != 0);
        font->Weight(static_cast<int16_t>(tm.tmWeight));
        // The point size is (height minus internal leading) × 72 / vertical pixels per inch. For
        // example, 19 - 3 at 96 gives 12. It is skipped when that pixel count is 0.
        if (tm.tmDigitizedAspectY != 0) font->Size((tm.tmHeight - tm.tmInternalLeading) * 72.0 / tm.tmDigitizedAspectY);
        return font;
    });
}

void CMemoryDC::DrawText(std::u16string sText, int32_t& lLeft, int32_t& lTop, int32_t& lRight, int32_t& lBottom,
                         int32_t lFlags) {
    Guarded("DrawText", [&] {
        if (!IsCreated()) return;
        RECT rc{lLeft, lTop, lRight, lBottom};
        // The wide call always adds DT_RTLREADING to the caller's flags. Length -1 makes the
        // platform read up to the terminator.
        if (pIsNT()) {
            gdi32::DrawTextW(m_hDC, sText.c_str(), -1, &rc, static_cast<UINT>(lFlags) | gdi32::DT_RTLREADING);
        } else {
            std::string narrow = utf::Utf16ToUtf8(sText);
            // The text is copied into a writable, terminated buffer for DrawTextExA, and the
            // buffer's first narrow.size() bytes are read back afterward.
            std::vector<char> buffer(narrow.begin(), narrow.end());
            buffer.push_back(0);
            gdi32::DRAWTEXTPARAMS params;
            gdi32::DrawTextExA(m_hDC, buffer.data(), static_cast<int>(narrow.size()), &rc, static_cast<UINT>(lFlags),
                               &params);
            sText = utf::Utf8ToUtf16(std::string_view(buffer.data(), narrow.size()));
        }
        // The platform may change the rectangle (DT_CALCRECT measures), so its result is written
        // back into the caller's four values.
        lLeft = rc.left;
        lTop = rc.top;
        lRight = rc.right;
        lBottom = rc.bottom;
    });
}

void CMemoryDC::DrawText(const std::string& sTextUtf8, int32_t& lLeft, int32_t& lTop, int32_t& lRight, int32_t& lBottom,
                         int32_t lFlags) {
    DrawText(utf::Utf8ToUtf16(sTextUtf8), lLeft, lTop, lRight, lBottom, lFlags);
}

namespace {
// Measures with the wide call or, on non-NT systems, with the UTF-8 bytes through the narrow call.
SIZE Extent(bool wide, HDC hdc, const std::u16string& s) {
    SIZE size;
    if (wide) {
        gdi32::GetTextExtentPointW(hdc, s.data(), static_cast<int>(s.size()), &size);
    } else {
        const std::string narrow = utf::Utf16ToUtf8(s);
        gdi32::GetTextExtentPointA(hdc, narrow.data(), static_cast<int>(narrow.size()), &size);
    }
    return size;
}
}  // namespace

int32_t CMemoryDC::TextWidth(const std::u16string& sText) const {
    return Guarded("TextWidth", [&]() -> int32_t {
        // Empty text gives 0 without asking the platform.
        if (sText.empty() || !IsCreated()) return 0;
        return Extent(pIsNT(), m_hDC, sText).cx;
    });
}

int32_t CMemoryDC::TextHeight(const std::u16string& sText) const {
    return Guarded("TextHeight", [&]() -> int32_t {
        if (sText.empty() || !IsCreated()) return 0;
        return Extent(pIsNT(), m_hDC, sText).cy;
    });
}

// These UTF-8 forms convert the text to UTF-16 and forward it to the UTF-16 versions.
int32_t CMemoryDC::TextWidth(const std::string& sTextUtf8) const { return TextWidth(utf::Utf8ToUtf16(sTextUtf8)); }
int32_t CMemoryDC::TextHeight(const std::string& sTextUtf8) const { return TextHeight(utf::Utf8ToUtf16(sTextUtf8)); }
