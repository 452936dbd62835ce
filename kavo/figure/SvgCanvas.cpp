/*
 * Builds an SVG document as text from canvas calls. Each shape is converted from user units to
 * pixels, checked against the guard square and appended to body_ as an element. Lines gather in
 * pendingPath_ first, so a run of one colour and width becomes a single path. The other shapes
 * flush that path before adding themselves, because SVG paints elements in document order and the
 * later call must lie on top. Document wraps the body in the root element, which supplies the
 * font, the text colour and the background.
 */
#include "kavo/figure/SvgCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kavo/figure/Figure.h"
#include "kavo/numbers/FloatChars.h"

namespace kavo::figure {

namespace {

// The ascent of Liberation Sans and Arial, in ems.
constexpr double kAscentEm = 0.905;
// Coordinates far outside the box are clipped to this many pixels around it: the image
// would not show them, and their digits would only grow the document.
constexpr double kGuardPx = 1.0e5;
// Written by XmlEscaped wherever the input is not well-formed UTF-8 or holds a character XML does
// not allow.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool Finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

bool InGuard(double x, double y) {
    // Points on the edge count as inside, and NaN fails the comparison.
    return std::fabs(x) <= kGuardPx && std::fabs(y) <= kGuardPx;
}

// Liang-Barsky clipping of a segment to the guard square; false when nothing is left.
bool ClipToGuard(double& ax, double& ay, double& bx, double& by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    double t0 = 0;
    double t1 = 1;
    // For each side, p is how fast the segment moves towards it and q how far the start is inside
    // it; t0 to t1 is the part still visible. From (0, 0) to (200000, 0) the right side gives r =
    // 100000 / 200000 = 0.5, so t1 becomes 0.5 and the end moves to x = 100000.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax + kGuardPx, kGuardPx - ax, ay + kGuardPx, kGuardPx - ay};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so it is either wholly beyond it (q negative) or
        // not limited by it. This also avoids a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment is entering across this side and can only raise t0; a
        // positive one means it is leaving and can only lower t1.
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    // The start is kept because ax and ay are overwritten before the end point is worked out from
    // them.
    const double sx = ax;
    const double sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    return true;
}

// The length of the well-formed UTF-8 sequence at the start of text, and its code point;
// 0 when the bytes there are not one.
std::size_t Utf8Sequence(std::string_view text, char32_t& code) {
    // The cast matters where char is signed, as bytes from 0x80 up would otherwise be negative.
    // The text must not be empty, since the first byte is read without a check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    char32_t min = 0;
    if (first < 0x80) {
        code = first;
        return 1;
    }
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        code = first & 0x1F;
        // The smallest code that needs this many bytes. The pair 0xC0 0xAF decodes to 0x2F, which
        // is below 0x80, and so is refused as overlong.
        min = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        code = first & 0x0F;
        min = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        code = first & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte, or a byte of 0xF8 and above, cannot start a sequence.
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each further byte adds six bits: 0xC3 0xA9 starts with 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        // The code may already have been written by now, so callers must look at the length before
        // using it.
        return 0;
    }
    return length;
}

// The characters XML 1.0 allows in a document.
bool XmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Two decimals: a hundredth of a pixel is below what any screen shows.
void AppendNumber(std::string& out, double value) {
    // 12.3456 becomes 12.35. A value such as -0.004 rounds to negative zero, which the test on the
    // next line turns into plain 0.
    const double rounded = std::round(value * 100) / 100;
    out += numbers::ShortestText(rounded == 0 ? 0.0 : rounded);
}

void AppendColour(std::string& out, Rgb colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (const std::uint8_t part : {colour.r, colour.g, colour.b}) {
        // High half first, then low half, so 0xC0 always gives the two digits c0.
        out += kHex[part >> 4];
        out += kHex[part & 15];
    }
}

}  // namespace

SvgStyle FigureBoxSvgStyle() {
    SvgStyle style;
    style.widthPx = kFigureWidthPx;
    style.heightPx = kFigureHeightPx;
    style.scale = kFigureScale;
    style.background = kFigureBackground;
    style.textColour = kFigureTextColour;
    style.fillColour = kMassColour;
    // kAscentEm holds for the first two families, so changing them could shift the text up or
    // down.
    style.fontFamily = "Liberation Sans, Arial, Helvetica, sans-serif";
    style.fontSizePx = 11;  // 8.25 pt at 96 pixels to the inch
    return style;
}

std::string XmlEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code = 0;
        const std::size_t length = Utf8Sequence(utf8, code);
        if (length == 0) {
            out += kReplacement;
            // Skips a single byte, so decoding picks up again at the next one. A three-byte
            // sequence cut off after two bytes therefore gives two replacements.
            utf8.remove_prefix(1);
            continue;
        }
        switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // Quotes are escaped as well because Document also uses this function inside an
            // attribute value.
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // A control character such as U+0001 can be well-formed UTF-8 and still be
                // forbidden in XML 1.0, even as a character reference.
                if (XmlChar(code)) {
                    out += utf8.substr(0, length);
                } else {
                    out += kReplacement;
                }
        }
        utf8.remove_prefix(length);
    }
    return out;
}

SvgCanvas::SvgCanvas(const SvgStyle& style)
    : style_(style),
      scale_(UsableScale(style.scale) ? style.scale : UserScale{}),
      fillColour_(style.fillColour) {
    // The negated test catches NaN as well. Both sizes scale every coordinate and appear in the
    // root element, so they must be positive and finite.
    if (!(style_.widthPx > 0) || !std::isfinite(style_.widthPx)) {
        style_.widthPx = 1;
    }
    if (!(style_.heightPx > 0) || !std::isfinite(style_.heightPx)) {
        style_.heightPx = 1;
    }
}

void SvgCanvas::SetScale(const UserScale& scale) {
    // An unusable scale leaves the previous one in force. Shapes already added are stored in
    // pixels, so a new scale affects only later calls.
    if (UsableScale(scale)) {
        scale_ = scale;
    }
}

SvgCanvas::Pixel SvgCanvas::ToPixels(Point p) const {
    // With left -10 and width 110 on 220 pixels, x = 45 lands at 55 * 220 / 110 = 110. A negative
    // height turns the y axis upwards in the same way.
    return {(p.x - scale_.left) * style_.widthPx / scale_.width,
            (p.y - scale_.top) * style_.heightPx / scale_.height};
}

void SvgCanvas::FlushLines() {
    if (pendingPath_.empty()) {
        return;
    }
    body_ += "<path d=\"";
    body_ += pendingPath_;
    // Without this the path would inherit the text colour as its fill from the root element, and
    // its bends would be filled in.
    body_ += "\" fill=\"none\" stroke=\"";
    AppendColour(body_, pendingColour_);
    body_ += "\" stroke-width=\"";
    AppendNumber(body_, pendingWidth_);
    // Square ends close the seams between close strokes; wider lines look better round.
    body_ += pendingWidth_ <= 1 ? "\" stroke-linecap=\"square\"/>\n"
                                : "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    pendingPath_.clear();
}

void SvgCanvas::Clear() {
    // Scale, fill colour and line width stay as they are; only the drawing and the position are
    // reset.
    body_.clear();
    pendingPath_.clear();
    current_ = {0, 0};
}

void SvgCanvas::LineTo(Point to, Rgb colour) {
    Pixel a = ToPixels(current_);
    Pixel b = ToPixels(to);
    // The position moves on before the checks, so a line that is dropped still sets the start of
    // the next one.
    current_ = to;
    if (!Finite(a.x, a.y) || !Finite(b.x, b.y) || !ClipToGuard(a.x, a.y, b.x, b.y)) {
        return;
    }
    if (!pendingPath_.empty() && (pendingWidth_ != lineWidth_ || !(pendingColour_ == colour))) {
        FlushLines();
    }
    // A line that starts exactly where the last one ended continues it with just another L; any
    // other start needs a new M. The comparison uses unrounded pixels, so rounding in the text
    // does not join separate lines.
    if (pendingPath_.empty() || pendingEnd_.x != a.x || pendingEnd_.y != a.y) {
        pendingPath_ += pendingPath_.empty() ? "M" : " M";
        AppendNumber(pendingPath_, a.x);
        pendingPath_ += ' ';
        AppendNumber(pendingPath_, a.y);
    }
    pendingPath_ += " L";
    AppendNumber(pendingPath_, b.x);
    pendingPath_ += ' ';
    AppendNumber(pendingPath_, b.y);
    pendingColour_ = colour;
    pendingWidth_ = lineWidth_;
    // This is the end after clipping, the point the path text really stops at.
    pendingEnd_ = b;
}

void SvgCanvas::FilledBox(Point corner1, Point corner2, Rgb fill, Rgb outline) {
    Pixel a = ToPixels(corner1);
    Pixel b = ToPixels(corner2);
    current_ = corner2;
    // Clamping does not remove NaN, so such corners must be dropped before it.
    if (!Finite(a.x, a.y) || !Finite(b.x, b.y)) {
        return;
    }
    // Clamping the corners of an upright box is the same as clipping it.
    for (Pixel* p : {&a, &b}) {
        p->x = std::clamp(p->x, -kGuardPx, kGuardPx);
        p->y = std::clamp(p->y, -kGuardPx, kGuardPx);
    }
    FlushLines();
    body_ += "<rect x=\"";
    // An SVG rect is given by its top left corner and a size that may not be negative, so the
    // order of the corners is evened out here.
    AppendNumber(body_, std::min(a.x, b.x));
    body_ += "\" y=\"";
    AppendNumber(body_, std::min(a.y, b.y));
    body_ += "\" width=\"";
    AppendNumber(body_, std::fabs(b.x - a.x));
    body_ += "\" height=\"";
    AppendNumber(body_, std::fabs(b.y - a.y));
    body_ += "\" fill=\"";
    AppendColour(body_, fill);
    body_ += "\" stroke=\"";
    AppendColour(body_, outline);
    body_ += "\" stroke-width=\"";
    AppendNumber(body_, lineWidth_);
    body_ += "\"/>\n";
}

void SvgCanvas::FilledCircle(Point centre, double radiusX, Rgb fill, Rgb outline) {
    const Pixel c = ToPixels(centre);
    // Taken from the horizontal scale alone, so the circle stays round when the axes differ; fabs
    // allows for a negative width.
    const double r = std::fabs(radiusX * style_.widthPx / scale_.width);
    current_ = centre;
    // Circles are dropped whole, not clipped, when the centre or the radius goes beyond the guard.
    if (!Finite(c.x, c.y) || !std::isfinite(r) || r > kGuardPx || !InGuard(c.x, c.y)) {
        return;
    }
    FlushLines();
    body_ += "<circle cx=\"";
    AppendNumber(body_, c.x);
    body_ += "\" cy=\"";
    AppendNumber(body_, c.y);
    body_ += "\" r=\"";
    AppendNumber(body_, r);
    body_ += "\" fill=\"";
    AppendColour(body_, fill);
    body_ += "\" stroke=\"";
    AppendColour(body_, outline);
    body_ += "\" stroke-width=\"";
    AppendNumber(body_, lineWidth_);
    body_ += "\"/>\n";
}

// One polygon instead of hundreds of close strokes, outlined in the strokes' own width so
// its edges lie where the outermost strokes would.
bool SvgCanvas::FilledTriangle(Point a, Point b, Point c, Rgb colour) {
    const Pixel corners[3] = {ToPixels(a), ToPixels(b), ToPixels(c)};
    for (const Pixel& p : corners) {
        // All corners are checked before anything is written, so after a refusal the caller can
        // draw the area another way without leaving a partial element.
        if (!Finite(p.x, p.y) || !InGuard(p.x, p.y)) {
            return false;
        }
    }
    FlushLines();
    body_ += "<polygon points=\"";
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            body_ += ' ';
        }
        AppendNumber(body_, corners[i].x);
        body_ += ',';
        AppendNumber(body_, corners[i].y);
    }
    body_ += "\" fill=\"";
    AppendColour(body_, colour);
    body_ += "\" stroke=\"";
    AppendColour(body_, colour);
    body_ += "\" stroke-width=\"";
    AppendNumber(body_, lineWidth_);
    // Round joins keep sharp corners from growing long mitred points.
    body_ += "\" stroke-linejoin=\"round\"/>\n";
    return true;
}

void SvgCanvas::Text(std::string_view utf8) {
    const Pixel at = ToPixels(current_);
    if (!Finite(at.x, at.y) || !InGuard(at.x, at.y) || utf8.empty()) {
        return;
    }
    FlushLines();
    body_ += "<text x=\"";
    AppendNumber(body_, at.x);
    body_ += "\" y=\"";
    // The position is the top of the text but SVG places the baseline, so the ascent is added: at
    // y = 20 with size 10 the baseline is 20 + 9.05 = 29.05.
    AppendNumber(body_, at.y + kAscentEm * style_.fontSizePx);
    body_ += "\">";
    body_ += XmlEscaped(utf8);
    body_ += "</text>\n";
}

std::string SvgCanvas::Document() {
    // Moves the waiting lines into body_, so this call changes the canvas. Drawing can go on
    // afterwards, and a later call returns the whole drawing again.
    FlushLines();
    std::string out;
    // The extra 512 bytes are room for the root element and background; the string still grows if
    // they are not enough.
    out.reserve(body_.size() + 512);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendNumber(out, style_.widthPx);
    out += "\" height=\"";
    AppendNumber(out, style_.heightPx);
    out += "\" viewBox=\"0 0 ";
    AppendNumber(out, style_.widthPx);
    out += ' ';
    AppendNumber(out, style_.heightPx);
    out += "\" font-family=\"" + XmlEscaped(style_.fontFamily) + "\" font-size=\"";
    AppendNumber(out, style_.fontSizePx);
    out += "\" fill=\"";
    AppendColour(out, style_.textColour);
    // Comes before the body so that the background lies under every shape.
    out += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"";
    AppendColour(out, style_.background);
    out += "\"/>\n";
    out += body_;
    out += "</svg>\n";
    return out;
}

}  // namespace kavo::figure
