// The page's entry points: one Page object that owns the three canvases and the page's
// state; each reaction returns the view as a plain script object.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <string>

#include "kavo/figure/Figure.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/session/Session.h"
#include "kavo/web/HtmlCanvas.h"
#include "kavo/web/ViewDrawing.h"

namespace kavo::web {

namespace {

using emscripten::val;

// The page's script knows the canvases by these slots.
constexpr int kFigureSlot = 0;
constexpr int kVelocitySlot = 1;
constexpr int kDisplacementSlot = 2;

// Drops a carriage return only when a line feed follows: "a\r\nb" becomes "a\nb", while a lone
// one, even at the very end, is kept.
std::string PlainLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Copies the view into a fresh script object, so the script holds nothing that points into the
// session. The key strings are the names the script reads; changing one here means changing it
// there.
val ToVal(const session::SessionView& view) {
    val out = val::object();
    out.set("language", static_cast<int>(view.language));
    val planes = val::array();
    for (const session::PlaneView& p : view.planes) {
        val plane = val::object();
        plane.set("massText", p.massText);
        plane.set("angleText", p.angleText);
        plane.set("on", p.on);
        plane.set("forcesShown", p.forcesShown);
        plane.set("weight", p.weight);
        plane.set("along", p.along);
        plane.set("across", p.across);
        // Pushed in the view's order, so the script finds a plane at the same index that it passes
        // back as `plane`.
        planes.call<void>("push", plane);
    }
    out.set("planes", planes);
    val equations = val::array();
    for (const std::string& e : view.equations) {
        equations.call<void>("push", e);
    }
    out.set("equations", equations);
    out.set("secondEquationShown", view.secondEquationShown);
    out.set("thirdEquationShown", view.thirdEquationShown);
    out.set("results", PlainLineEnds(view.resultsText));
    out.set("motionPanelOn", view.motionPanelOn);
    out.set("accel", view.accelCaption);
    out.set("initialVelocity", view.initialVelocityText);
    out.set("time", view.timeText);
    out.set("timeBar", view.timeBarPosition);
    out.set("velocity", view.velocityText);
    out.set("displacement", view.displacementText);
    // Index 0 is the velocity graph and 1 the displacement graph, the order ViewDrawing uses too.
    out.set("velocityGraph", view.graphs[0].description);
    out.set("displacementGraph", view.graphs[1].description);
    out.set("figureDescription", view.figureDescription);
    out.set("playing", view.animation.playing);
    out.set("speed", view.animation.speedIndex);
    // Empty unless the animation has ended, so the script can take an empty text as nothing to
    // tell.
    out.set("stopMessage", view.animation.ended ? view.animation.endMessage : std::string());
    val messages = val::array();
    for (const engine::Message& m : view.messages) {
        val message = val::object();
        message.set("text", m.text);
        message.set("title", m.title);
        messages.call<void>("push", message);
    }
    out.set("messages", messages);
    return out;
}

// The range is checked before the cast, so a number from the script never becomes a value outside
// 0 to 2; -1 or 3 gives the start language.
languages::Language LanguageOf(int number) {
    return number >= 0 && number <= 2 ? static_cast<languages::Language>(number)
                                      : languages::kStartLanguage;
}

// The session and the canvases it is drawn on; every command draws what changed and returns
// the view.
class Page {
  public:
    // The seed arrives as a script number, a double; the cast drops its fraction and needs a value
    // that is not negative and fits 64 bits. Nothing is drawn here: the canvases get their first
    // drawing with the first command, or with View.
    Page(double seed, int language)
        : figure_(kFigureSlot, figure::kFigureScale, figure::kMassColour),
          velocity_(kVelocitySlot, figure::kDesignedGraphScale, figure::Rgb{0, 0, 0}),
          displacement_(kDisplacementSlot, figure::kDesignedGraphScale,
                        figure::kDisplacementGraphFill),
          session_(static_cast<std::uint64_t>(seed), LanguageOf(language)),
          drawing_(figure_, velocity_, displacement_, session_.FigureLayout()) {}

    // The commands below share one path: the session carries out the change and gives its view,
    // and Shown draws that view and converts it. Plane numbers and texts go to the session as they
    // come, without a check here.
    val SetLanguage(int language) { return Shown(session_.SetLanguage(LanguageOf(language))); }
    val TypeMass(int plane, const std::string& text) {
        return Shown(session_.TypeMass(plane, text));
    }
    val EnterMass(int plane) { return Shown(session_.EnterMass(plane)); }
    val TypeAngle(int plane, const std::string& text) {
        return Shown(session_.TypeAngle(plane, text));
    }
    val ChooseAngle(int plane, const std::string& text) {
        return Shown(session_.ChooseAngle(plane, text));
    }
    val SwitchPlane(int plane, bool on) { return Shown(session_.SwitchPlane(plane, on)); }
    val GenerateMasses() { return Shown(session_.GenerateMasses()); }
    val Calculate() { return Shown(session_.Calculate()); }
    val TypeInitialVelocity(const std::string& text) {
        return Shown(session_.TypeInitialVelocity(text));
    }
    val TypeTime(const std::string& text) { return Shown(session_.TypeTime(text)); }
    val UpdateMotion() { return Shown(session_.UpdateMotion()); }
    val MoveTimeBar(int position) { return Shown(session_.MoveTimeBar(position)); }
    val PlayOrPause(double clockS) { return Shown(session_.PlayOrPause(clockS)); }
    // Carries the page's clock, as PlayOrPause and ChooseSpeed do; the three need readings of the
    // same clock.
    val Frame(double clockS) { return Shown(session_.Frame(clockS)); }
    val ChooseSpeed(int index, double clockS) { return Shown(session_.ChooseSpeed(index, clockS)); }
    // Draws as well as reads: like the commands it goes through Shown, so a first call also puts
    // the figure on its canvas.
    val View() { return Shown(session_.View()); }
    // Goes round Shown, because Show would skip drawings whose counts have not changed. The script
    // gets no view back.
    void Redraw() { drawing_.Redraw(session_.View()); }

  private:
    // The one place where drawing and conversion meet; a command that returned ToVal alone would
    // leave the canvases behind the view.
    val Shown(const session::SessionView& view) {
        drawing_.Show(view);
        return ToVal(view);
    }

    // Members are built in this order, and drawing_ has to stay last: it takes references to the
    // three canvases and asks session_ for its layout. For the same reason a copied Page would
    // draw on the canvases of the Page it was copied from.
    HtmlCanvas figure_;
    HtmlCanvas velocity_;
    HtmlCanvas displacement_;
    session::Session session_;
    ViewDrawing drawing_;
};

// Every catalogue text in a language, by the id's name.
val Texts(int language) {
    // Needs no Page, so the script can fetch the texts before it makes one. An unknown language
    // number gives the start language's texts.
    val out = val::object();
    for (std::size_t n = 0; n < languages::kTextCount; ++n) {
        const auto id = static_cast<languages::TextId>(n);
        out.set(std::string(languages::TextName(id)),
                std::string(languages::Text(id, LanguageOf(language))));
    }
    return out;
}

}  // namespace

// The quoted names are what the script calls, and they are matched only at run time, so a renamed
// entry fails in the page and not in the build. A Page made by the script lives on the C++ heap
// until the script calls its delete().
EMSCRIPTEN_BINDINGS(kavo_page) {
    emscripten::function("texts", &Texts);
    emscripten::class_<Page>("Page")
        .constructor<double, int>()
        .function("setLanguage", &Page::SetLanguage)
        .function("typeMass", &Page::TypeMass)
        .function("enterMass", &Page::EnterMass)
        .function("typeAngle", &Page::TypeAngle)
        .function("chooseAngle", &Page::ChooseAngle)
        .function("switchPlane", &Page::SwitchPlane)
        .function("generateMasses", &Page::GenerateMasses)
        .function("calculate", &Page::Calculate)
        .function("typeInitialVelocity", &Page::TypeInitialVelocity)
        .function("typeTime", &Page::TypeTime)
        .function("updateMotion", &Page::UpdateMotion)
        .function("moveTimeBar", &Page::MoveTimeBar)
        .function("playOrPause", &Page::PlayOrPause)
        .function("frame", &Page::Frame)
        .function("chooseSpeed", &Page::ChooseSpeed)
        .function("view", &Page::View)
        .function("redraw", &Page::Redraw);
}

}  // namespace kavo::web
