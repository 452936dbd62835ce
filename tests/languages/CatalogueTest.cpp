// The text catalogue as a whole: no language is missing a text, the translations keep the
// placeholders of their row, the texts that go into problem files fit Windows-1252, and the
// Spanish column holds the program's own Spanish texts, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "kavo/files/FileErrors.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Fill.h"
#include "kavo/textfile/TextFile.h"

namespace kavo::languages {
namespace {

// Walks the catalogue by row index and by language for the checks that hold for each row, then
// compares chosen texts, filled with sample arguments, against complete expected strings. The
// loops use EXPECT, so one run reports each faulty row and goes on to the next. The table suites
// take their rows from structs whose name field becomes part of the test name. The last test turns
// error codes into sentences and compares them with the system's own words. A language left out of
// this array is skipped by the loops that use it.
constexpr std::array<Language, 3> kLanguages = {Language::English, Language::Catalan,
                                                Language::Spanish};

// Serves the failure messages only. The switch has no default, so compilers that warn about
// unhandled enumerators can point here when a language is added; until then its name prints as
// "?".
const char* Name(Language language) {
    switch (language) {
        case Language::English:
            return "English";
        case Language::Catalan:
            return "Catalan";
        case Language::Spanish:
            return "Spanish";
    }
    return "?";
}

// Relies on the TextId values running from 0 without gaps, since the loops cast each index below
// kTextCount to an id.
TextId IdAt(std::size_t index) {
    return static_cast<TextId>(index);
}

// The placeholders "%1".."%9" a text uses.
std::set<char> Placeholders(std::string_view text) {
    // A set drops order and repetition, so a translation may move a placeholder or use it twice:
    // "%2 before %1" and "%1, %2, %1" both give {'1', '2'}.
    std::set<char> found;
    // Written as i + 1 < size() because size() is unsigned: for an empty text, size() - 1 would
    // wrap to a huge number. The bound also keeps text[i + 1] inside the text when it ends in '%'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Only one digit is read, so "%12" counts as %1 followed by a plain 2, while "%0" and
        // "100% of" count as no placeholder.
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') {
            found.insert(text[i + 1]);
        }
    }
    return found;
}

TEST(Catalogue, EveryRowHasATextInEveryLanguage) {
    // With a count of zero the loops here and in the next test would run no checks and still pass.
    ASSERT_GT(kTextCount, 0u);
    for (std::size_t i = 0; i < kTextCount; ++i) {
        for (const Language language : kLanguages) {
            EXPECT_FALSE(Text(IdAt(i), language).empty())
                << TextName(IdAt(i)) << " has no " << Name(language) << " text";
        }
    }
}

TEST(Catalogue, TranslationsKeepTheirRowsPlaceholders) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        // Spanish is the reference for the row. Comparing whole sets catches both directions: a
        // translation that lost %2 and one that uses a %3 the Spanish text does not have.
        const std::set<char> spanish = Placeholders(Text(IdAt(i), Language::Spanish));
        for (const Language language : {Language::English, Language::Catalan}) {
            EXPECT_EQ(Placeholders(Text(IdAt(i), language)), spanish)
                << TextName(IdAt(i)) << " in " << Name(language);
        }
    }
}

// The texts of a problem with friction that its saved statement and results hold.
constexpr std::array kFrictionFileTexts = {TextId::FrictionHeading,
                                           TextId::FrictionStaysAtRest,
                                           TextId::FrictionStartsMoving,
                                           TextId::FrictionKeepsMoving,
                                           TextId::FrictionSharedInProportion,
                                           TextId::StatementFrictionCoefficients,
                                           TextId::StatementAskItsFriction,
                                           TextId::StatementAskTensionFriction,
                                           TextId::StatementAskTensionsFriction,
                                           TextId::ResultsAtRestWord,
                                           TextId::ResultsMovesWord};

// The statement and results of a saved problem are Windows-1252 in the file; a text of the
// catalogue that did not fit would make every save in that language fail.
TEST(Catalogue, ProblemFileTextsFitWindows1252) {
    // The list is kept by hand: a new text that goes into problem files is checked only once its
    // id is added here or to kFrictionFileTexts.
    for (const TextId id :
         {TextId::ResultsSystemHeading, TextId::StatementSingleMass,
          TextId::StatementAskItsAcceleration, TextId::StatementConnectedMasses,
          TextId::StatementMassLine, TextId::StatementClockwise, TextId::StatementAskTension,
          TextId::StatementAskTensions, TextId::StatementAskMotion, TextId::StatementStartsAtRest,
          TextId::StatementStartsMoving}) {
        for (const Language language : kLanguages) {
            // What is converted is the catalogue text with its placeholders still in it, so this
            // says nothing about the arguments put in later.
            EXPECT_TRUE(textfile::Utf8ToCp1252Exact(Text(id, language)))
                << TextName(id) << " in " << Name(language);
        }
    }
    // The array deduces its size from its entries, so a friction text can be added there without
    // changing a count or this loop.
    for (const TextId id : kFrictionFileTexts) {
        for (const Language language : kLanguages) {
            EXPECT_TRUE(textfile::Utf8ToCp1252Exact(Text(id, language)))
                << TextName(id) << " in " << Name(language);
        }
    }
}

// The Spanish texts of the engine and of the image export, with the numbers and typed texts of
// the program's examples put in, read byte for byte as the program writes them.
struct SpanishCase {
    // Becomes the last part of the test name, so it must be unique within the suite and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    TextId id;
    // Rows that need fewer arguments leave the rest out, which makes those views empty. The views
    // point into string literals, which live for the whole run.
    std::array<std::string_view, 3> arguments;  // for %1, %2 and %3
    const char* spanish;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SpanishCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const SpanishCase& row, std::ostream* out) {
    *out << row.name;
}

class SpanishColumn : public testing::TestWithParam<SpanishCase> {};

TEST_P(SpanishColumn, ReadsAsTheProgramAlwaysSaid) {
    const SpanishCase& c = GetParam();
    // All three slots are passed each time; an empty one leaves no trace because the text has no
    // placeholder for it. For mass_line, "3", "30" and "60" become "m3 = 30 kg, ángulo del plano =
    // 60°".
    EXPECT_EQ(Fill(Text(c.id, Language::Spanish), {c.arguments[0], c.arguments[1], c.arguments[2]}),
              c.spanish);
}

// Spaces are part of what is compared. In angle_range_text the argument " 5" brings one of the
// three spaces before the 5 and the catalogue text brings the other two; "12. 5" and "90. "
// likewise must come through untrimmed.
INSTANTIATE_TEST_SUITE_P(
    EngineAndExport, SpanishColumn,
    testing::Values(
        SpanishCase{"results_heading", TextId::ResultsSystemHeading, {}, "Sistema:"},
        SpanishCase{"single_mass",
                    TextId::StatementSingleMass,
                    {"12. 5", "90. "},
                    "Una masa de 12. 5 kg  está sobre un plano de que forma un ángulo de 90. ° con "
                    "la horizontal."},
        SpanishCase{"single_mass_question",
                    TextId::StatementAskItsAcceleration,
                    {},
                    "Calcular su aceleración."},
        SpanishCase{"connected_masses",
                    TextId::StatementConnectedMasses,
                    {},
                    "Las siguientes masas están conectadas por cuerdas de masas despreciables en "
                    "planos consecutivos:"},
        SpanishCase{"mass_line",
                    TextId::StatementMassLine,
                    {"3", "30", "60"},
                    "m3 = 30 kg, ángulo del plano = 60°"},
        SpanishCase{"clockwise", TextId::StatementClockwise, {}, " (sentido horario)"},
        SpanishCase{"one_string_question",
                    TextId::StatementAskTension,
                    {},
                    "Calcular la aceleración y tensión(es) (el rozamiento es despreciable)."},
        SpanishCase{"two_strings_question",
                    TextId::StatementAskTensions,
                    {},
                    "Calcular la aceleración y tensión(es) (el rozamiento es despreciable)."},
        SpanishCase{"motion_question_from_rest",
                    TextId::StatementAskMotion,
                    {"5", "estaba en reposo."},
                    "Calcular también la velocidad y el desplazamiento del sistema al cabo de 5 s, "
                    "si inicialmente estaba en reposo."},
        SpanishCase{"at_rest", TextId::StatementStartsAtRest, {}, "estaba en reposo."},
        SpanishCase{
            "moving", TextId::StatementStartsMoving, {"0.0"}, "tenía una velocidad de 0.0 m/s."},
        SpanishCase{"angle_range_text",
                    TextId::AngleRangeText,
                    {" 5", " 90"},
                    "Debe estar entre   5° y   90°  "},
        SpanishCase{
            "angle_title", TextId::AngleNotAllowedTitle, {" 95"}, "Ángulo no permitido:   95°"},
        SpanishCase{"data_refused_text", TextId::DataRefusedText, {}, "Errores y/o faltas"},
        SpanishCase{"data_refused_title", TextId::DataRefusedTitle, {}, "Fallos en los datos"},
        SpanishCase{"image_saved_title", TextId::ImageSavedTitle, {}, "Gráfico guardado:"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Fill, PutsEachArgumentInOncePassingOverWhatItPutIn) {
    // The number picks the argument, not the position in the text.
    EXPECT_EQ(Fill("%2 before %1", {"a", "b"}), "b before a");
    // Replacing %1 throughout and then %2 would give "%1 s, %1", because the second round would
    // also hit the "%2" that came from an argument.
    EXPECT_EQ(Fill("%1 s, %2", {"%2", "%1"}), "%2 s, %1");
    // A percent sign before a space, a number with no matching argument and a percent sign at the
    // very end all stay as written.
    EXPECT_EQ(Fill("100% of %1, %3 and %", {"x"}), "100% of x, %3 and %");
}

struct ElisionCase {
    const char* name;
    Language language;
    TextId id;
    // These are plain pointers, so a slot left out would be null rather than empty text, and a
    // null pointer must not be turned into a string. That is why rows write "" for unused slots.
    std::array<const char*, 3> arguments;
    const char* expected;
};

void PrintTo(const ElisionCase& c, std::ostream* out) {
    *out << c.name;
}

class CatalanElision : public ::testing::TestWithParam<ElisionCase> {};

// Catalan "de" before 1 and 11 (said "u", "onze") is "d'"; other numbers, other words ending
// in "de" and the other languages keep theirs.
TEST_P(CatalanElision, FollowsTheNumberSaid) {
    // Unlike the Spanish suite, each row carries its language, which goes both to Text and to
    // Fill, since the elision depends on the language as well as on the argument.
    const ElisionCase& c = GetParam();
    EXPECT_EQ(
        Fill(Text(c.id, c.language), {c.arguments[0], c.arguments[1], c.arguments[2]}, c.language),
        c.expected);
}

// The rows pair numbers that look alike: "11" and "1.5" elide, while "10" and "110" do not, though
// they also begin with 1. In ca_velocity_from_1 the same "1" is used twice and only the one after
// "de" changes, giving "passa d'1" but "a 1 s". The Spanish row fills the same id as the Catalan
// one before it, so only the language differs.
INSTANTIATE_TEST_SUITE_P(
    Texts, CatalanElision,
    ::testing::Values(
        ElisionCase{"ca_mass_of_11_kg",
                    Language::Catalan,
                    TextId::StatementSingleMass,
                    {"11", "30", ""},
                    "Una massa d'11 kg es troba sobre un pla inclinat que forma un angle de 30° "
                    "amb l'horitzontal."},
        ElisionCase{"ca_mass_of_1_5_kg",
                    Language::Catalan,
                    TextId::StatementSingleMass,
                    {"1.5", "11", ""},
                    "Una massa d'1.5 kg es troba sobre un pla inclinat que forma un angle d'11° "
                    "amb l'horitzontal."},
        ElisionCase{"ca_mass_of_10_kg_stays",
                    Language::Catalan,
                    TextId::StatementSingleMass,
                    {"10", "110", ""},
                    "Una massa de 10 kg es troba sobre un pla inclinat que forma un angle de 110° "
                    "amb l'horitzontal."},
        ElisionCase{"ca_velocity_from_1",
                    Language::Catalan,
                    TextId::VelocityGraphShows,
                    {"1", "1", "10.8"},
                    "De 0 a 1 s la velocitat passa d'1 a 10.8 m/s."},
        ElisionCase{"ca_velocity_starts_at_1",
                    Language::Catalan,
                    TextId::StatementStartsMoving,
                    {"1", "", ""},
                    "tenia una velocitat d'1 m/s."},
        ElisionCase{"es_keeps_de_1",
                    Language::Spanish,
                    TextId::StatementStartsMoving,
                    {"1", "", ""},
                    "tenía una velocidad de 1 m/s."}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::languages

namespace kavo::languages {
namespace {

// The common failures read in the user's language with the system's words after them; our
// own refusals have no system words; anything else is the system's text alone.
TEST(FailureReason, SaysTheCommonFailuresInTheLanguage) {
    // The expected system words come from strerror at run time, because their wording depends on
    // the platform and locale. Only the part before the parenthesis is fixed here.
    EXPECT_EQ(FailureReason(ENOSPC, Language::Spanish),
              std::string("no queda espacio en el disco (") + std::strerror(ENOSPC) + ")");
    EXPECT_EQ(FailureReason(EACCES, Language::Catalan),
              std::string("permís denegat (") + std::strerror(EACCES) + ")");
    EXPECT_EQ(FailureReason(EROFS, Language::English),
              std::string("the disk is read-only (") + std::strerror(EROFS) + ")");
    // The parenthesis here belongs to the catalogue text itself; no strerror words follow it.
    EXPECT_EQ(FailureReason(files::kErrorNotRegularFile, Language::Spanish),
              "no es un fichero normal (un dispositivo, FIFO o socket)");
    // EXDEV stands for the codes without a sentence of their own, which is why it is missing from
    // the list below.
    EXPECT_EQ(FailureReason(EXDEV, Language::Spanish), std::strerror(EXDEV));
    // A code that fell through to the system's text would read the same in both languages, so a
    // difference shows that it has a sentence of its own. A code given its own sentence should be
    // added to this list.
    for (const int error : {ENOSPC, EACCES, EPERM, ENOENT, EROFS, EFBIG, ENAMETOOLONG, EISDIR,
                            files::kErrorNotRegularFile, files::kErrorUnsafeLink,
                            files::kErrorSameFile, files::kErrorFileTooLarge}) {
        EXPECT_NE(FailureReason(error, Language::Spanish), FailureReason(error, Language::English))
            << error;
    }
}

}  // namespace
}  // namespace kavo::languages
