#include "picvert/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "picvert/ConversionError.h"
#include "picvert/Messages.h"

namespace picvert {

JpegData::JpegData(JpegData&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

JpegData& JpegData::operator=(JpegData&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
}

JpegData::~JpegData() {
    std::free(data_);
}

namespace {

// libjpeg reports errors by calling error_exit, which must not return; we jump back to the
// caller's setjmp. No C++ object with a destructor lives between the setjmp and the jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int messageCode;
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->messageCode = err->pub.msg_code;
    std::longjmp(err->jump, 1);
}
void OnMessage(j_common_ptr, int) {}  // warnings and traces are not shown
void OnOutput(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = OnOutput;
    err.messageCode = 0;
}

[[noreturn]] void JpegFailure(int messageCode) {
    if (messageCode == JERR_OUT_OF_MEMORY) {
        Fail(ErrorKind::OutOfMemory, std::string(messages::kOutOfMemory));
    }
    Fail(ErrorKind::Jpeg, messages::Fill(messages::kJpegError, {std::to_string(messageCode)}));
}

}  // namespace

// Destination that writes into a JpegData; it grows the block when libjpeg fills it.
struct JpegDestination {
    jpeg_destination_mgr pub;
    JpegData* out;

    static void Adopt(JpegData& d, std::uint8_t* block, std::size_t capacity) {
        d.data_ = block;
        d.capacity_ = capacity;
    }
    static void Init(j_compress_ptr cinfo) {
        auto* self = reinterpret_cast<JpegDestination*>(cinfo->dest);
        self->pub.next_output_byte = self->out->data_;
        self->pub.free_in_buffer = self->out->capacity_;
    }
    static boolean Empty(j_compress_ptr cinfo) {
        auto* self = reinterpret_cast<JpegDestination*>(cinfo->dest);
        JpegData& d = *self->out;
        const std::size_t used = d.capacity_;
        const std::size_t bigger = used + used / 2 + 65536;
        auto* grown = static_cast<std::uint8_t*>(std::realloc(d.data_, bigger));
        if (grown == nullptr) {
            ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
        }
        d.data_ = grown;
        d.capacity_ = bigger;
        self->pub.next_output_byte = grown + used;
        self->pub.free_in_buffer = bigger - used;
        return TRUE;
    }
    static void Term(j_compress_ptr cinfo) {
        auto* self = reinterpret_cast<JpegDestination*>(cinfo->dest);
        self->out->size_ = self->out->capacity_ - self->pub.free_in_buffer;
    }
};

namespace {

constexpr JDIMENSION kRowsPerCall = 16;

struct CompressJob {
    const Bitmap* bitmap;
    JpegDestination destination;
    std::uint8_t* scratch;  // kRowsPerCall converted rows, when the file's rows cannot be used
    JSAMPROW rows[kRowsPerCall];
};

// Returns 0, or the message code of the libjpeg error that stopped it.
int Compress(CompressJob& job, bool direct, std::size_t& scratchSize) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.pub;
    InstallErrorManager(err);
    jpeg_create_compress(&cinfo);
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        return err.messageCode;
    }
    const Bitmap& bmp = *job.bitmap;
    cinfo.dest = &job.destination.pub;
    job.destination.pub.init_destination = JpegDestination::Init;
    job.destination.pub.empty_output_buffer = JpegDestination::Empty;
    job.destination.pub.term_destination = JpegDestination::Term;
    cinfo.image_width = bmp.Width();
    cinfo.image_height = bmp.Height();
    // The samples stay in the file's blue, green, red order; libjpeg reorders them itself.
    const bool padded = direct && bmp.Direct() == Bitmap::DirectFormat::Bgrx32;
    cinfo.input_components = padded ? 4 : 3;
    cinfo.in_color_space = padded ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);  // refuses sizes a JPEG cannot hold before any big buffer
    if (!direct) {
        scratchSize = static_cast<std::size_t>(bmp.Width()) * 3 * kRowsPerCall;
        job.scratch = static_cast<std::uint8_t*>(std::malloc(scratchSize));
        if (job.scratch == nullptr) {
            ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
        }
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        const JDIMENSION count = std::min(kRowsPerCall, cinfo.image_height - cinfo.next_scanline);
        for (JDIMENSION i = 0; i < count; ++i) {
            const JDIMENSION y = cinfo.next_scanline + i;
            if (direct) {
                // libjpeg only reads input rows; its API just lacks the const.
                job.rows[i] = const_cast<JSAMPROW>(bmp.DirectRow(y));
            } else {
                job.rows[i] = job.scratch + static_cast<std::size_t>(i) * bmp.Width() * 3;
                bmp.RowBgr(y, job.rows[i]);
            }
        }
        jpeg_write_scanlines(&cinfo, job.rows, count);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 0;
}

}  // namespace

JpegData EncodeJpeg(const Bitmap& bitmap) {
    JpegData out;
    // Sized up front for a detailed picture at this quality, so the block rarely grows; pages
    // that stay unwritten cost nothing.
    const std::size_t pixels = static_cast<std::size_t>(bitmap.Width()) * bitmap.Height();
    std::size_t capacity = pixels + pixels / 2 + 65536;
    if (capacity > (std::size_t{1} << 34)) {
        capacity = std::size_t{1} << 34;
    }
    std::uint8_t* block = static_cast<std::uint8_t*>(std::malloc(capacity));
    if (block == nullptr) {
        capacity = 65536;
        block = static_cast<std::uint8_t*>(std::malloc(capacity));
        if (block == nullptr) {
            Fail(ErrorKind::OutOfMemory, std::string(messages::kOutOfMemory));
        }
    }
    JpegDestination::Adopt(out, block, capacity);
    CompressJob job{};
    job.bitmap = &bitmap;
    job.destination.out = &out;
    std::size_t scratchSize = 0;
    const bool direct = bitmap.Direct() != Bitmap::DirectFormat::None;
    const int code = Compress(job, direct, scratchSize);
    std::free(job.scratch);
    if (code != 0) {
        JpegFailure(code);
    }
    return out;
}

void CheckJpegHeader(std::span<const std::uint8_t> data) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.pub;
    InstallErrorManager(err);
    jpeg_create_decompress(&cinfo);
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        JpegFailure(err.messageCode);
    }
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_destroy_decompress(&cinfo);
}

}  // namespace picvert
