/*
 * Runs the libvorbis pipeline in order. It sets up VBR encoding, puts the three header packets on
 * pages of their own, then feeds de-interleaved chunks and drains every finished block into
 * packets and pages. Each page's header and body are appended to one byte vector. The loop ends
 * only when a page flagged end-of-stream comes out, and the encoder state is then cleared.
 */
#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace {

void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> OggFile::encode(const std::vector<float>& samples, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Two channels at 44100 Hz. On failure only the info exists yet, so only it is cleared before
    // throwing.
    if (vorbis_encode_init_vbr(&info, 2, 44100, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number, so identical samples give identical bytes.
    ogg_stream_init(&stream, 0x56616e74);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The headers end a page of their own, so that audio data starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    // Two interleaved floats make one frame.
    const std::size_t frames = samples.size() / 2;
    constexpr std::size_t chunk = 1024;
    bool ended = false;
    for (std::size_t at = 0; !ended;) {
        // Once every frame is written, n is 0 and a zero-length write tells the encoder the input
        // has ended. For example, 2500 frames go in as 1024, 1024, 452, then 0.
        const std::size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                buffer[0][i] = samples[2 * (at + i)];
                buffer[1][i] = samples[2 * (at + i) + 1];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    // The end-of-stream page appears only after that zero-length write, so this is
                    // what stops the outer loop.
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
