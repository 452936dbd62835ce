// A Canvas that draws nothing and remembers every call in user units, so tests can check
// where things go (where a mass sits, which pulley is drawn, which labels appear).
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/figure/Canvas.h"

namespace kavo::figure {

struct DrawCall {
    enum class Kind { Clear, Line, Box, Circle, Text };
    Kind kind = Kind::Clear;
    Point a;  // line start, first corner, centre or text corner
    Point b;  // line end, second corner
    double radius = 0;
    Rgb colour;  // line colour or outline
    Rgb fill;
    int width = 1;  // line width when drawn
    std::string text;
    UserScale scale;  // the system in force
};

class RecordingCanvas final : public Canvas {
  public:
    explicit RecordingCanvas(UserScale scale = {}, Rgb fill = {}) : scale_(scale), fill_(fill) {}

    void SetScale(const UserScale& scale) override { scale_ = scale; }
    UserScale Scale() const override { return scale_; }
    void Clear() override {
        current_ = {0, 0};
        triangles.clear();
        Record(Make(DrawCall::Kind::Clear, current_, current_));
    }
    Point CurrentPosition() const override { return current_; }
    void MoveTo(Point position) override { current_ = position; }
    void LineTo(Point to, Rgb colour) override {
        DrawCall call = Make(DrawCall::Kind::Line, current_, to);
        call.colour = colour;
        current_ = to;
        Record(call);
    }
    void FilledBox(Point corner1, Point corner2, Rgb fill, Rgb outline) override {
        DrawCall call = Make(DrawCall::Kind::Box, corner1, corner2);
        call.colour = outline;
        call.fill = fill;
        current_ = corner2;
        Record(call);
    }
    void FilledCircle(Point centre, double radiusX, Rgb fill, Rgb outline) override {
        DrawCall call = Make(DrawCall::Kind::Circle, centre, centre);
        call.radius = radiusX;
        call.colour = outline;
        call.fill = fill;
        current_ = centre;
        Record(call);
    }
    // Taken only when fillsTriangles is set, and kept in `triangles` (since the last Clear);
    // else the caller strokes it.
    bool FilledTriangle(Point a, Point b, Point c, Rgb colour) override {
        if (!fillsTriangles) {
            return false;
        }
        if (!Finite(a) || !Finite(b) || !Finite(c)) {
            ++nonFiniteCalls;
        }
        triangles.push_back({{a, b, c}, colour});
        return true;
    }
    void Text(std::string_view utf8) override {
        DrawCall call = Make(DrawCall::Kind::Text, current_, current_);
        call.text = std::string(utf8);
        Record(call);
    }
    void SetLineWidth(int pixels) override { width_ = pixels; }
    int LineWidth() const override { return width_; }
    void SetFillColour(Rgb colour) override { fill_ = colour; }
    Rgb FillColour() const override { return fill_; }

    // The calls since the last Clear (all calls when there was none).
    std::vector<DrawCall> SinceClear() const {
        auto last = std::find_if(calls.rbegin(), calls.rend(),
                                 [](const DrawCall& c) { return c.kind == DrawCall::Kind::Clear; });
        return {last.base(), calls.end()};
    }
    std::vector<DrawCall> Of(DrawCall::Kind kind) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : SinceClear()) {
            if (c.kind == kind) {
                out.push_back(c);
            }
        }
        return out;
    }
    std::vector<DrawCall> LinesIn(Rgb colour) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : Of(DrawCall::Kind::Line)) {
            if (c.colour == colour) {
                out.push_back(c);
            }
        }
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const DrawCall& c : Of(DrawCall::Kind::Text)) {
            out.push_back(c.text);
        }
        return out;
    }
    // The first text call with this text since the last Clear.
    std::optional<DrawCall> FindText(std::string_view text) const {
        for (const DrawCall& c : Of(DrawCall::Kind::Text)) {
            if (c.text == text) {
                return c;
            }
        }
        return std::nullopt;
    }

    std::vector<DrawCall> calls;
    struct Triangle {
        Point corners[3];
        Rgb colour;
    };
    bool fillsTriangles = false;
    std::vector<Triangle> triangles;
    // Calls that carried a coordinate that is not a finite number; a drawing must never.
    int nonFiniteCalls = 0;

  private:
    static DrawCall Make(DrawCall::Kind kind, Point a, Point b) {
        DrawCall call;
        call.kind = kind;
        call.a = a;
        call.b = b;
        return call;
    }
    static bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
    void Record(DrawCall call) {
        call.width = width_;
        call.scale = scale_;
        if (!Finite(call.a) || !Finite(call.b) || !std::isfinite(call.radius)) {
            ++nonFiniteCalls;
        }
        calls.push_back(std::move(call));
    }

    UserScale scale_;
    Rgb fill_;
    Point current_;
    int width_ = 1;
};

}  // namespace kavo::figure
