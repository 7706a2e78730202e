/* An ALSA playback device that consumes frames in real time by the monotonic clock and discards
 * them, like a sound card without one. Falling behind its clock is an underrun, reported the way
 * a card reports it, so the output thread's recovery can be exercised. */
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <errno.h>
#include <poll.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

/* io is the record handed to ALSA. Its private_data points back at this struct so each callback
   can reach it. timer is the descriptor ALSA polls, start is when playback began, and written
   counts the frames accepted since the last prepare. */
typedef struct {
    snd_pcm_ioplug_t io;
    int timer;
    int running;
    struct timespec start;
    uint64_t written;
} Clocked;

/* Frames the imagined card has consumed since start. For example, 0.5 s at 44100 Hz gives 22050. */
static uint64_t elapsedFrames(const Clocked* c) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double seconds =
        (double)(now.tv_sec - c->start.tv_sec) + (double)(now.tv_nsec - c->start.tv_nsec) / 1e9;
    return (uint64_t)(seconds * c->io.rate);
}

static int clockedStart(snd_pcm_ioplug_t* io) {
    Clocked* c = io->private_data;
    clock_gettime(CLOCK_MONOTONIC, &c->start);
    c->running = 1;
    return 0;
}

static int clockedStop(snd_pcm_ioplug_t* io) {
    Clocked* c = io->private_data;
    c->running = 0;
    return 0;
}

/* Resetting written here means a restart after an underrun measures the new start against freshly
   written frames only. */
static int clockedPrepare(snd_pcm_ioplug_t* io) {
    Clocked* c = io->private_data;
    c->running = 0;
    c->written = 0;
    return 0;
}

/* Returns 0 while stopped. Once the clock has consumed more than was written it returns -EPIPE,
   which ALSA reports as an underrun. Otherwise it returns the position within the ring buffer:
   5000 frames played in a 4096-frame buffer gives 904. */
static snd_pcm_sframes_t clockedPointer(snd_pcm_ioplug_t* io) {
    Clocked* c = io->private_data;
    if (!c->running) return 0;
    const uint64_t played = elapsedFrames(c);
    if (played > c->written) return -EPIPE;
    return (snd_pcm_sframes_t)(played % io->buffer_size);
}

/* The samples are thrown away. Only the count grows, so the clock comparisons know how far ahead
   the writer is. */
static snd_pcm_sframes_t clockedTransfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                                         snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
    (void)areas;
    (void)offset;
    Clocked* c = io->private_data;
    c->written += size;
    return (snd_pcm_sframes_t)size;
}

/* Wakes the waiting writer on each timer tick once there is room, or when it has fallen behind. */
static int clockedRevents(snd_pcm_ioplug_t* io, struct pollfd* fds, unsigned int count,
                          unsigned short* revents) {
    (void)count;
    Clocked* c = io->private_data;
    uint64_t ticks;
    /* Reading drains the timer's tick count so the descriptor stops polling readable until the
       next tick. A failed read is treated as zero ticks. */
    if (read(fds[0].fd, &ticks, sizeof ticks) < 0) ticks = 0;
    *revents = 0;
    /* Before start, the device always reports writable so the writer can fill the buffer. */
    if (!c->running) {
        *revents = POLLOUT;
        return 0;
    }
    const uint64_t played = elapsedFrames(c);
    /* The device is writable when the writer is behind, so its next write meets the underrun, or
       when at least 1024 frames are free. For example, a 4096-frame buffer with 10000 written and
       7500 played holds 2500 and has 1596 free. */
    if (played > c->written || io->buffer_size - (c->written - played) >= 1024) *revents = POLLOUT;
    return 0;
}

static int clockedClose(snd_pcm_ioplug_t* io) {
    Clocked* c = io->private_data;
    close(c->timer);
    free(c);
    return 0;
}

static const snd_pcm_ioplug_callback_t callbacks = {
    .start = clockedStart,
    .stop = clockedStop,
    .pointer = clockedPointer,
    .transfer = clockedTransfer,
    .close = clockedClose,
    .prepare = clockedPrepare,
    .poll_revents = clockedRevents,
};

/* The accepted fields are comment, type, hint and an integer channels. A non-integer channels
   value falls through to the unknown-field error. */
SND_PCM_PLUGIN_DEFINE_FUNC(vantoclock) {
    (void)root;
    long channels = 2; /* "channels 1" makes a device that refuses stereo */
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        const char* id;
        if (snd_config_get_id(snd_config_iterator_entry(i), &id) < 0) continue;
        if (strcmp(id, "comment") == 0 || strcmp(id, "type") == 0 || strcmp(id, "hint") == 0)
            continue;
        if (strcmp(id, "channels") == 0 &&
            snd_config_get_integer(snd_config_iterator_entry(i), &channels) >= 0)
            continue;
        SNDERR("Unknown field %s", id);
        return -EINVAL;
    }
    if (stream != SND_PCM_STREAM_PLAYBACK) return -EINVAL;
    Clocked* c = calloc(1, sizeof *c);
    if (!c) return -ENOMEM;
    /* The timer is non-blocking, so the read in clockedRevents never waits. */
    c->timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    /* The first tick comes after 2 ms and then every 2 ms. Each tick wakes the writer's poll, and
       clockedRevents turns it into POLLOUT or nothing. */
    const struct itimerspec every2ms = {{0, 2000000}, {0, 2000000}};
    timerfd_settime(c->timer, 0, &every2ms, NULL);
    c->io.version = SND_PCM_IOPLUG_VERSION;
    c->io.name = "vanto clocked device";
    c->io.callback = &callbacks;
    c->io.private_data = c;
    c->io.poll_fd = c->timer;
    c->io.poll_events = POLLIN;
    /* If creation fails, the timer and the struct are released here. */
    int err = snd_pcm_ioplug_create(&c->io, name, stream, mode);
    if (err < 0) {
        close(c->timer);
        free(c);
        return err;
    }
    static const unsigned int accesses[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    static const unsigned int formats[] = {SND_PCM_FORMAT_S16_LE};
    /* The chain stops at the first failing call, and err keeps its code. The device accepts
       interleaved S16_LE at exactly 44100 Hz with the configured channel count. */
    if ((err = snd_pcm_ioplug_set_param_list(&c->io, SND_PCM_IOPLUG_HW_ACCESS, 1, accesses)) < 0 ||
        (err = snd_pcm_ioplug_set_param_list(&c->io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_CHANNELS,
                                               (unsigned)channels, (unsigned)channels)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_RATE, 44100, 44100)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 256,
                                               1 << 20)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 1024)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 4096,
                                               1 << 22)) < 0) {
        snd_pcm_ioplug_delete(&c->io);
        return err;
    }
    *pcmp = c->io.pcm;
    return 0;
}

/* This exports the open function so that ALSA can load this device for a pcm whose type is
   vantoclock. */
SND_PCM_PLUGIN_SYMBOL(vantoclock)
