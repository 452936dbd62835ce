// The real picvert executable, run as a child process in a fresh temporary folder: argument
// modes, the dialogue, the failure line, and byte identity with the reference encoder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <set>

#include "TestImages.h"

namespace picvert {
namespace {

namespace fs = std::filesystem;
using test::BmpKind;

// What a finished child left behind. Only standard output is captured, so anything written to
// standard error goes to the test's own stream and never reaches these checks.
struct ChildRun {
    int exitCode = -1;  // -1 when ended by a signal
    std::string out;
};

// Starts the program directly, without a shell, so blanks and quotes in args arrive as written.
// The child changes into dir before execv, so file names in args are relative to dir, and a
// relative program path would be looked up from there too. No input and an empty string look alike
// to the child: both give end of input at once.
ChildRun RunIn(const fs::path& dir, const std::string& program,
               const std::vector<std::string>& args, const std::optional<std::string>& input) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The pipe ends become standard input and output. The four originals are then closed,
        // because a child still holding in[1] would never see its own input end.
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        if (chdir(dir.c_str()) != 0) {
            // _exit leaves without flushing or running exit handlers that the fork copied from the
            // test process. The codes 126 and 127 tell a failed chdir from a failed execv.
            _exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent drops the child's ends. If out[1] stayed open here, the read loop below would
    // wait forever for end of file.
    close(in[0]);
    close(out[1]);
    // All input is written before any output is read, which suits the short answers used here
    // because they fit in the pipe's buffer.
    if (input && write(in[1], input->data(), input->size()) < 0) {
        ADD_FAILURE() << "write";
    }
    // Closing the write end is what gives the child end of input after the answer.
    close(in[1]);
    ChildRun run;
    char buf[4096];
    // Output is drained before waitpid. Waiting first could hang, since a child with a full pipe
    // cannot finish until someone reads it.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        run.out.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives each test its own new folder and removes it afterwards, so tests share no files. The
// helpers take names relative to that folder, just as the child sees them.
class Folder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this must be a writable array, and
        // dir_ may be set only after the call.
        char pattern[] = "/tmp/picvert-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    ChildRun Picvert(const std::vector<std::string>& args, std::optional<std::string> input = "") {
        return RunIn(dir_, PICVERT_EXE, args, input);
    }
    // Parent folders are created first, so a name such as d.x/fig.bmp needs no separate setup.
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories((dir_ / name).parent_path());
        test::WriteFile(dir_ / name, bytes);
    }
    void PutFigure(const std::string& name) {
        Put(name, test::BmpFile(test::PhotoLike(30, 20), BmpKind::Rgb24));
    }
    std::vector<std::uint8_t> Get(const std::string& name) { return test::ReadFile(dir_ / name); }
    // Looks only at the two-byte markers that open (FF D8) and close (FF D9) a JPEG. Nothing
    // between them is decoded. The size test comes first because it guards the indexing.
    bool IsJpeg(const std::string& name) {
        const auto b = Get(name);
        return b.size() > 4 && b[0] == 0xFF && b[1] == 0xD8 && b[b.size() - 2] == 0xFF &&
               b.back() == 0xD9;
    }
    // Every file and folder below the folder, as relative names.
    std::set<std::string> Contents() {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            // Folders are listed as well as files: d.x/fig.bmp adds both d.x and d.x/fig.bmp.
            names.insert(fs::relative(e.path(), dir_).string());
        }
        return names;
    }

    fs::path dir_;
};

// The prompt ends without a line break, so a successful dialogue must print exactly this and
// nothing after it.
const std::string kTitleAndPrompt =
    "Convertir  BMP a JPEG\nFitxer BMP (sense extensio) a convertir: ";

// Kind and text of a failure line, checked for its exact form.
std::pair<std::string, std::string> Failure(const ChildRun& run) {
    // The address may be any eight upper-case hex digits. regex_match must cover the whole output,
    // so an extra line before or after the failure line is rejected too.
    static const std::regex form("Exception (\\w+) in module picvert at [0-9A-F]{8}\\.\n(.*)\n");
    std::smatch m;
    EXPECT_EQ(run.exitCode, 1);
    if (!std::regex_match(run.out, m, form)) {
        ADD_FAILURE() << "not a failure line: " << run.out;
        // The empty pair makes the caller's comparison fail as well, so a malformed line cannot
        // pass as a match.
        return {};
    }
    return {m[1], m[2]};
}

// One command line: sources are created first, args are passed on, and output is the one new file
// expected. The name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
struct ModeCase {
    const char* name;
    std::vector<std::string> sources;
    std::vector<std::string> args;
    std::string output;
};

// GoogleTest finds this overload by argument type and prints the row's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ModeCase& row, std::ostream* out) {
    *out << row.name;
}

const ModeCase kModes[] = {
    {"base_name", {"fig.bmp"}, {"fig"}, "fig.jpg"},
    {"name_with_extension", {"fig.bmp"}, {"fig.bmp"}, "fig.jpg"},
    {"cut_at_first_dot", {"fig.old.bmp"}, {"fig.old.bmp"}, "fig.jpg"},
    {"upper_case_extension", {"FIG.BMP"}, {"FIG.BMP"}, "FIG.jpg"},
    {"dot_in_folder_stays_in_folder", {"d.x/fig.bmp"}, {"d.x/fig.bmp"}, "d.x/fig.jpg"},
    {"dot_in_folder_base_name", {"d.x/fig.bmp"}, {"d.x/fig"}, "d.x/fig.jpg"},
    {"parent_folder", {"up.v1/fig.bmp"}, {"up.v1/../up.v1/fig.bmp"}, "up.v1/fig.jpg"},
    {"blanks_in_folder_and_name",
     {"my figs/fig one.bmp"},
     {"my figs/fig one"},
     "my figs/fig one.jpg"},
    {"quotes_in_name", {"say \"hi\".bmp"}, {"say \"hi\""}, "say \"hi\".jpg"},
    {"two_arguments_any_output_name", {"fig.bmp"}, {"fig.bmp", "out.png"}, "out.png"},
    {"blank_splits_into_output", {"fig.bmp"}, {"fig.bmp", "fig one.jpg"}, "fig one.jpg"},
    {"third_argument_ignored", {"fig.bmp"}, {"fig.bmp", "out.jpg", "x.jpg"}, "out.jpg"},
};

class ArgumentModes : public Folder, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ArgumentModes, WriteTheNamedOutputOnly) {
    for (const auto& s : GetParam().sources) {
        PutFigure(s);
    }
    // The listing is taken after the sources are in place and before the run. Comparing whole sets
    // then catches stray files and lost sources as well as a missing output.
    auto expected = Contents();
    expected.insert(GetParam().output);
    const ChildRun run = Picvert(GetParam().args);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsJpeg(GetParam().output));
    EXPECT_EQ(Contents(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ArgumentModes, ::testing::ValuesIn(kModes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Folder, EmptyAnswerEndsAtOnceTouchingNothing) {
    // An empty base name plus the extension would be exactly .bmp. With that file present, a
    // converter that failed to stop on an empty answer would leave an output, and the listing
    // would change.
    PutFigure(".bmp");
    const auto before = Contents();
    for (const auto& input : {std::optional<std::string>("\n"), std::optional<std::string>()}) {
        const ChildRun run = Picvert({}, input);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, kTitleAndPrompt);
        EXPECT_EQ(Contents(), before);
    }
}

TEST_F(Folder, AnsweredBaseNameIsConverted) {
    PutFigure("fig one.bmp");
    const ChildRun run = Picvert({}, "fig one\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, kTitleAndPrompt);
    EXPECT_TRUE(IsJpeg("fig one.jpg"));
}

TEST_F(Folder, AnswerWithWindowsLineEndIsConverted) {
    PutFigure("fig.bmp");
    // If the carriage return were kept, it would become part of the file name and the source would
    // not be found.
    EXPECT_EQ(Picvert({}, "fig\r\n").exitCode, 0);
    EXPECT_TRUE(IsJpeg("fig.jpg"));
}

// The dialogue always adds .bmp, unlike the argument mode, where fig.bmp is accepted as it is. The
// answer fig.bmp therefore looks for fig.bmp.bmp.
TEST_F(Folder, AnswerWithExtensionGetsAnotherOne) {
    PutFigure("fig.bmp");
    const ChildRun run = Picvert({}, "fig.bmp\n");
    // Must be fatal: with output shorter than the prompt, the substr below would throw.
    ASSERT_EQ(run.out.substr(0, kTitleAndPrompt.size()), kTitleAndPrompt);
    ChildRun rest = run;
    // Failure matches the entire output, so the title and prompt are cut off first. The copy keeps
    // the exit code, which Failure checks too.
    rest.out = run.out.substr(kTitleAndPrompt.size());
    EXPECT_EQ(Failure(rest), (std::pair<std::string, std::string>{
                                 "FileOpenError", "Cannot open file fig.bmp.bmp."}));
}

// The first run makes a real JPEG to serve as source. Encoding it again would change its bytes, so
// equality shows a plain copy. The source's extension decides this, in either case and as jpg or
// jpeg, while the output's does not: c.bmp receives JPEG bytes.
TEST_F(Folder, JpegSourceIsCopiedByteForByte) {
    PutFigure("fig.bmp");
    ASSERT_EQ(Picvert({"fig.bmp", "a.jpg"}).exitCode, 0);
    const auto original = Get("a.jpg");
    Put("A.JPEG", original);
    ASSERT_EQ(Picvert({"a.jpg", "b.jpg"}).exitCode, 0);
    ASSERT_EQ(Picvert({"A.JPEG", "c.bmp"}).exitCode, 0);
    EXPECT_EQ(Get("b.jpg"), original);
    EXPECT_EQ(Get("c.bmp"), original);
}

TEST_F(Folder, ExistingOutputIsReplacedWhole) {
    PutFigure("fig.bmp");
    ASSERT_EQ(Picvert({"fig.bmp", "fresh.jpg"}).exitCode, 0);
    // One mebibyte of filler is far longer than the JPEG of a 30 by 20 picture, so a write that
    // did not cut the old file would leave a tail and differ from fresh.jpg.
    Put("fig.jpg", std::vector<std::uint8_t>(1 << 20, 0x42));
    ASSERT_EQ(Picvert({"fig"}).exitCode, 0);
    EXPECT_EQ(Get("fig.jpg"), Get("fresh.jpg"));
    EXPECT_EQ(fs::status(dir_ / "fig.jpg").permissions() & fs::perms::owner_read,
              fs::perms::owner_read);
}

// One run that must fail. The setup takes a Folder because Failures is declared further down. The
// rows cast it back to Failures, which is valid as long as only the Failures test calls them.
struct FailureCase {
    const char* name;
    std::function<void(Folder&)> setup;
    std::vector<std::string> args;
    std::string kind;
    std::string text;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

std::vector<std::uint8_t> BytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// A complete file whose pixel data is just the end-of-bitmap code 0 1. Reading it succeeds, and
// the failure comes from the encoder, as 70000 is more than the 16-bit width field of a JPEG can
// hold.
std::vector<std::uint8_t> WideRle() {
    test::RawBmp raw;
    raw.width = 70000;
    raw.height = 1;
    raw.compression = 1;
    raw.coloursUsed = 1;
    raw.palette = {0, 0, 0, 0};
    raw.pixels = {0, 1};
    raw.imageSize = 2;
    return raw.Bytes();
}

// The header promises 3,000,000 x 2,000,000 x 3 bytes, about 18 terabytes, and six bytes follow.
// The expected result is a read error, so the size must not lead to a failed allocation first.
std::vector<std::uint8_t> HugeTinyFile() {
    test::RawBmp raw;
    raw.width = 3'000'000;
    raw.height = 2'000'000;
    raw.bits = 24;
    raw.pixels = {1, 2, 3, 4, 5, 6};
    return raw.Bytes();
}

// Public wrappers for the protected helpers of Folder, which the free lambdas in the table could
// not call.
class Failures : public Folder, public ::testing::WithParamInterface<FailureCase> {
  public:
    void PutBytes(const std::string& name, const std::vector<std::uint8_t>& b) { Put(name, b); }
    void PutFig(const std::string& name) { PutFigure(name); }
    void MakeFolder(const std::string& name) { fs::create_directories(dir_ / name); }
};

// Some rows also fix the order of checks: a.txt does not exist, yet its extension is what gets
// reported. JPEG error numbers are taken from the library's header, so the expected text follows
// the libjpeg in use.
const FailureCase kFailures[] = {
    {"unknown_extension",
     [](Folder&) {},
     {"a.txt"},
     "UnknownExtension",
     "Unknown picture file extension (.txt)."},
    {"no_extension",
     [](Folder&) {},
     {"noext", "o.jpg"},
     "UnknownExtension",
     "Unknown picture file extension (.)."},
    {"dot_only_in_folder",
     [](Folder&) {},
     {"d.bmp/fig", "o.jpg"},
     "UnknownExtension",
     "Unknown picture file extension (.)."},
    {"missing_source", [](Folder&) {}, {"fig"}, "FileOpenError", "Cannot open file fig.bmp."},
    {"source_is_a_folder",
     [](Folder& f) { static_cast<Failures&>(f).MakeFolder("d.bmp"); },
     {"d.bmp", "o.jpg"},
     "FileOpenError",
     "Cannot open file d.bmp."},
    {"not_a_bitmap",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("bad.bmp", BytesOf("hello, world")); },
     {"bad.bmp"},
     "InvalidBitmap",
     "Bitmap image is not valid."},
    {"bitmap_cut_short",
     [](Folder& f) {
         // A row is 90 bytes padded to 92, so the file has 54 + 20 x 92 = 1894 bytes. Half of it,
         // 947, keeps the headers and nine full rows, which places the error in the pixel data.
         auto b = test::BmpFile(test::PhotoLike(30, 20), BmpKind::Rgb24);
         b.resize(b.size() / 2);
         static_cast<Failures&>(f).PutBytes("cut.bmp", b);
     },
     {"cut.bmp"},
     "StreamReadError",
     "Stream read error."},
    {"huge_picture_tiny_file",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("huge.bmp", HugeTinyFile()); },
     {"huge.bmp"},
     "StreamReadError",
     "Stream read error."},
    {"empty_file",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("empty.bmp", {}); },
     {"empty.bmp"},
     "StreamReadError",
     "Stream read error."},
    {"icon",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("a.ico", BytesOf("icon")); },
     {"a.ico"},
     "InvalidAssignment",
     "Cannot assign a Windows icon to a JPEG image."},
    {"metafile",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("a.EMF", BytesOf("emf")); },
     {"a.EMF"},
     "InvalidAssignment",
     "Cannot assign a metafile to a JPEG image."},
    {"output_folder_missing",
     [](Folder& f) { static_cast<Failures&>(f).PutFig("fig.bmp"); },
     {"fig.bmp", "nowhere/out.jpg"},
     "FileCreateError",
     "Cannot create file nowhere/out.jpg."},
    {"output_is_a_folder",
     [](Folder& f) {
         static_cast<Failures&>(f).PutFig("fig.bmp");
         // The source is valid here, so the failure can only come from creating the output.
         static_cast<Failures&>(f).MakeFolder("out.jpg");
     },
     {"fig.bmp", "out.jpg"},
     "FileCreateError",
     "Cannot create file out.jpg."},
    {"not_a_jpeg",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("bad.jpg", BytesOf("hello")); },
     {"bad.jpg", "b.jpg"},
     "JpegError",
     "JPEG error #" + std::to_string(JERR_NO_SOI) + "."},
    {"empty_jpeg",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("e.jpeg", {}); },
     {"e.jpeg", "b.jpg"},
     "JpegError",
     "JPEG error #" + std::to_string(JERR_INPUT_EMPTY) + "."},
    {"too_wide_for_jpeg",
     [](Folder& f) { static_cast<Failures&>(f).PutBytes("wide.bmp", WideRle()); },
     {"wide.bmp"},
     "JpegError",
     "JPEG error #" + std::to_string(JERR_IMAGE_TOO_BIG) + "."},
};

TEST_P(Failures, PrintTheFailureLineAndLeaveNoFile) {
    GetParam().setup(*this);
    // Taken after setup, so the final comparison shows that a failed run left no partial output
    // and removed nothing.
    const auto before = Contents();
    const ChildRun run = Picvert(GetParam().args);
    EXPECT_EQ(Failure(run),
              (std::pair<std::string, std::string>{GetParam().kind, GetParam().text}));
    EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Failures, ::testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

struct IdentityCase {
    BmpKind kind;
    std::uint32_t width;
    std::uint32_t height;
};

void PrintTo(const IdentityCase& row, std::ostream* out) {
    *out << test::KindName(row.kind) << "_" << row.width << "x" << row.height;
}

class SameAsReferenceEncoder : public Folder, public ::testing::WithParamInterface<IdentityCase> {};

// The reference is the library's own cjpeg at -quality 90 on a PPM of the same pixels; its
// defaults are the settings the converter uses, so it needs no further flags.
TEST_P(SameAsReferenceEncoder, GivesTheSameBytes) {
    if (std::string(CJPEG_EXE).empty()) {
        GTEST_SKIP() << "cjpeg not installed";
    }
    const auto [kind, w, h] = GetParam();
    // An indexed kind can hold at most 2^bits colours, and BmpFile throws beyond that. The deeper
    // kinds get the noisy picture, the others one with 2, 16 or 256 colours.
    const unsigned bits = test::KindBits(kind);
    const test::Picture p =
        bits > 8 ? test::PhotoLike(w, h) : test::FewColours(w, h, bits == 1 ? 2 : 1u << bits);
    Put("in.bmp", test::BmpFile(p, kind));
    Put("in.ppm", test::PpmFile(p));
    ASSERT_EQ(Picvert({"in.bmp", "out.jpg"}).exitCode, 0);
    ASSERT_EQ(
        RunIn(dir_, CJPEG_EXE, {"-quality", "90", "-outfile", "ref.jpg", "in.ppm"}, "").exitCode,
        0);
    const auto ours = Get("out.jpg");
    // ReadFile gives an empty vector for a missing file, so two missing outputs would otherwise
    // compare equal.
    ASSERT_FALSE(ours.empty());
    EXPECT_TRUE(ours == Get("ref.jpg")) << "differs from cjpeg";
}

// No width or height is a multiple of eight, so edge blocks are always partly filled. Many rows
// need padding as well: 302 pixels of 24 bits take 906 bytes, stored as 908.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SameAsReferenceEncoder,
    ::testing::Values(
        IdentityCase{BmpKind::Rgb24, 302, 191}, IdentityCase{BmpKind::Rgb24, 1, 1},
        IdentityCase{BmpKind::Rgb24, 45, 1}, IdentityCase{BmpKind::Rgb24TopDown, 33, 17},
        IdentityCase{BmpKind::Rgb32, 302, 191}, IdentityCase{BmpKind::Masks32Swapped, 33, 17},
        IdentityCase{BmpKind::Indexed8, 302, 191}, IdentityCase{BmpKind::Indexed4, 37, 19},
        IdentityCase{BmpKind::Indexed1, 37, 19}, IdentityCase{BmpKind::Rle8, 302, 191},
        IdentityCase{BmpKind::Rle4, 37, 19}, IdentityCase{BmpKind::Core8, 21, 9}),
    [](const auto& row) {
        // The size is part of the name because a kind may occur more than once, as Rgb24 does, and
        // test names must be unique.
        return test::KindName(row.param.kind) + "_" + std::to_string(row.param.width) + "x" +
               std::to_string(row.param.height);
    });

// All palette entries are grey, and the 256 pixels use each index once. The output must still be a
// YCbCr JPEG with three components, not a single-component grey one.
TEST_F(Folder, GreyPaletteStillGivesThreeComponents) {
    test::RawBmp raw;
    raw.width = 16;
    raw.height = 16;
    for (int i = 0; i < 256; ++i) {
        raw.palette.insert(raw.palette.end(),
                           {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
    }
    for (int i = 0; i < 256; ++i) {
        raw.pixels.push_back(static_cast<std::uint8_t>(i));
    }
    Put("grey.bmp", raw.Bytes());
    ASSERT_EQ(Picvert({"grey"}).exitCode, 0);
    const auto jpeg = Get("grey.jpg");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be set before jpeg_create_decompress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    // The library reads straight from this buffer, so jpeg must outlive cinfo. Reading the header
    // is enough to fill the fields checked below.
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    EXPECT_EQ(cinfo.num_components, 3);
    EXPECT_EQ(cinfo.jpeg_color_space, JCS_YCbCr);
    EXPECT_FALSE(cinfo.progressive_mode);
    jpeg_destroy_decompress(&cinfo);
}

}  // namespace
}  // namespace picvert
