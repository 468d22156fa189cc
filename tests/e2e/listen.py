"""Hears what a game plays, as a player's ear would.

with_display.sh gives every test its own PulseAudio server with a null sink,
which plays at the pace of a sound card; a Recording takes the sink's monitor
to a file while the test runs. Times are seconds on the recording's own clock:
`now()` is how much has been recorded, so a test marks a key by reading it just
before the key goes down. What was played is told apart by level (sox's
figures for the game's files; RMS over a window for the recording) and by
matching the game's own sound files against the recording (numpy's FFT).
"""

import os
import subprocess
import tempfile
import time

import numpy

RATE = 11025  # enough for every level and onset here, and cheap to search
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "data")
SILENT_DB = -200.0


def decode(*names):
    """The game's files (Ogg Vorbis under assets/data), one after the other, as
    mono float samples at RATE."""
    paths = [os.path.join(ASSETS, name + ".ogg") for name in names]
    raw = subprocess.run(["sox", *paths, "-t", "f32", "-c", "1", "-r", str(RATE), "-"],
                         capture_output=True, check=True, timeout=120).stdout
    return numpy.frombuffer(raw, dtype=numpy.float32)


def duration(name):
    """The length of one of the game's files in seconds, as sox reads it."""
    out = subprocess.run(["soxi", "-D", os.path.join(ASSETS, name + ".ogg")],
                         capture_output=True, text=True, check=True, timeout=30).stdout
    return float(out)


def db(samples):
    """RMS level in dBFS."""
    if len(samples) == 0:
        return SILENT_DB
    rms = float(numpy.sqrt(numpy.mean(numpy.square(samples, dtype=numpy.float64))))
    return 20 * numpy.log10(rms) if rms > 0 else SILENT_DB


def match(signal, template):
    """Normalised cross-correlation of template at every offset of signal: 1.0
    where signal holds exactly a scaled copy of template."""
    n = len(template)
    if len(signal) < n:
        return numpy.zeros(0)
    size = 1 << (len(signal) + n - 1).bit_length()
    corr = numpy.fft.irfft(numpy.fft.rfft(signal, size) * numpy.conj(numpy.fft.rfft(template, size)),
                           size)[:len(signal) - n + 1]
    energy = numpy.concatenate(([0.0], numpy.cumsum(numpy.square(signal, dtype=numpy.float64))))
    window = numpy.sqrt(numpy.maximum(energy[n:] - energy[:-n], 1e-12))
    return corr / (window * numpy.linalg.norm(template))


class Recording:
    """The test's audio server's monitor, recorded from construction to stop()."""

    def __init__(self, out_dir):
        monitor = os.environ.get("KOLVEX_AUDIO_MONITOR")
        assert monitor and os.environ.get("PULSE_SERVER"), \
            "no audio server to record: run the test under tests/with_display.sh"
        self.out_dir = out_dir
        self.path = os.path.join(tempfile.mkdtemp(prefix="kolvex-audio-"), "monitor.f32")
        self.file = open(self.path, "wb")
        self.process = subprocess.Popen(
            ["parec", "--device=" + monitor, "--format=float32le", "--channels=1",
             "--rate=%d" % RATE, "--latency-msec=10", "--raw"],
            stdout=self.file, stderr=subprocess.PIPE)
        self.wait_until(0.2)

    def now(self):
        """Seconds recorded so far."""
        if self.process.poll() is not None:
            raise AssertionError("the recording stopped: %s" % self.process.stderr.read())
        return os.path.getsize(self.path) // 4 / RATE

    def wait_until(self, t, timeout=120.0):
        """Waits until the recording reaches t seconds."""
        deadline = time.monotonic() + timeout
        while self.now() < t:
            if time.monotonic() > deadline:
                raise AssertionError("the recording stood still at %.2f s" % self.now())
            time.sleep(0.02)

    def samples(self, t0, t1):
        count = os.path.getsize(self.path) // 4
        data = numpy.fromfile(self.path, dtype=numpy.float32, count=count)
        return data[max(0, int(t0 * RATE)):max(0, int(t1 * RATE))]

    def level(self, t0, t1):
        """RMS level in dBFS from t0 to t1, waiting until it is recorded."""
        self.wait_until(t1)
        return db(self.samples(t0, t1))

    def onset(self, t0, t1, threshold=-60.0, window=0.01):
        """The start of the first window after t0 louder than threshold dBFS, or
        None when there is none before t1; it answers as soon as it hears one."""
        step = int(window * RATE)
        start = int(t0 * RATE)
        while True:
            recorded = self.now()
            data = self.samples(start / RATE, min(recorded, t1))
            for i in range(0, len(data) - step + 1, step):
                if db(data[i:i + step]) > threshold:
                    return (start + i) / RATE
            if recorded >= t1:
                return None
            start += len(data) // step * step
            time.sleep(0.05)

    def find(self, template, t0, t1, first_above=None):
        """Where template (decoded samples) matches between t0 and t1: its start on
        the recording and how well it matched (0 to 1). That is the best match, or
        with first_above the first one better than that (for a passage that
        repeats); (None, 0.0) when there is none."""
        end = t1 + len(template) / RATE
        self.wait_until(end)
        scores = match(self.samples(t0, end), template)
        if first_above is not None:
            scores = numpy.where(scores > first_above, scores, 0.0)
            above = numpy.flatnonzero(scores)
            scores = scores[:above[0] + len(template)] if len(above) else scores[:0]
        if len(scores) == 0:
            return None, 0.0
        best = int(numpy.argmax(scores))
        return t0 + best / RATE, float(scores[best])

    def pitch(self, music, t0, t1, candidates):
        """The factor (one of candidates) by which the music played faster than its
        file from t0 to t1, and how well the recording matched the file at it.

        Played at pitch p, the recording from t0 is the file from some point on,
        taken p times as fast; stretched back by p it matches the file there."""
        self.wait_until(t1)
        heard = self.samples(t0, t1).astype(numpy.float64)
        results = []
        for p in candidates:
            stretched = numpy.interp(numpy.arange(int((len(heard) - 1) * p)) / p,
                                     numpy.arange(len(heard)), heard)
            results.append((float(numpy.max(match(music, stretched))), p))
        score, best = max(results)
        return best, score

    def stop(self, keep_as=None):
        """Ends the recording; keeps it as a WAV file in the test's output folder."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self.file.close()
        if keep_as:
            subprocess.run(["sox", "-t", "f32", "-c", "1", "-r", str(RATE), self.path,
                            os.path.join(self.out_dir, keep_as)], check=False, timeout=60)
        os.remove(self.path)
        os.rmdir(os.path.dirname(self.path))
