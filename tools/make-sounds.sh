#!/usr/bin/env bash
# Generates Dravonel's sound effects with SoX:
#   data/sounds/start.wav    bright rising chime played when a game starts
#   data/sounds/drop.wav     soft "plop" of a disk falling into its slot
#   data/sounds/victory.wav  short major-key fanfare ending on a held chord
# Every file is 16-bit signed PCM, 44100 Hz, mono, peak-normalised to -3 dBFS,
# with tiny fades at both ends so playback never clicks.
# Usage: tools/make-sounds.sh   (may be run from any directory)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
out="$root/data/sounds"

command -v sox >/dev/null 2>&1 || { echo "make-sounds.sh: sox is required" >&2; exit 1; }

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Intermediate files are 32-bit float so that mixing never clips;
# only the final files are written as 16-bit PCM.
tmpfmt=(-r 44100 -c 1 -b 32 -e floating-point)
finfmt=(-r 44100 -c 1 -b 16 -e signed-integer)

# hz SEMITONES_FROM_A4 [MULTIPLIER] -> frequency in Hz
hz() {
    awk -v s="$1" -v m="${2:-1}" 'BEGIN { printf "%.3f", m * 440 * 2 ^ (s / 12) }'
}

# calc EXPRESSION -> number with three decimals
calc() {
    awk "BEGIN { printf \"%.3f\", $1 }"
}

# partial OUT LEN WAVE FREQ DECAY_DB
# One waveform component that starts at full level and decays exponentially
# by DECAY_DB over LEN seconds (an "exp" amplitude modulator with no rise).
partial() {
    local file="$1" len="$2" wave="$3" freq="$4" decay="$5"
    local rate p2
    rate="$(calc "1 / $len")"
    p2="$(calc "$decay / 2")"
    sox -n "${tmpfmt[@]}" "$file" \
        synth "$len" "$wave" "$freq" \
        synth "$len" exp amod "$rate" 0 0 0 "$p2"
}

# chime_note OUT START LEN SEMITONES
# Soft mallet/bell tone: sine fundamental with a quieter octave and twelfth
# that fade faster, giving a bright onset that mellows as it rings.
chime_note() {
    local file="$1" start="$2" len="$3" st="$4"
    partial "$work/p1.wav" "$len" sine "$(hz "$st" 1)" 42
    partial "$work/p2.wav" "$len" sine "$(hz "$st" 2)" 60
    partial "$work/p3.wav" "$len" sine "$(hz "$st" 3)" 75
    sox -m -v 1.0 "$work/p1.wav" -v 0.28 "$work/p2.wav" -v 0.08 "$work/p3.wav" \
        "${tmpfmt[@]}" "$file" fade q 0.006 "$len" 0.05 pad "$start" 0
}

# brass_note OUT START LEN SEMITONES DECAY_DB
# Warm, brass-like tone: a low-passed sawtooth blended with a sine at the
# same pitch and a quieter octave, with a soft attack and a slow decay.
brass_note() {
    local file="$1" start="$2" len="$3" st="$4" decay="$5"
    local f
    f="$(hz "$st" 1)"
    partial "$work/b1.wav" "$len" sawtooth "$f" "$decay"
    partial "$work/b2.wav" "$len" sine "$f" "$decay"
    partial "$work/b3.wav" "$len" sine "$(hz "$st" 2)" "$(calc "$decay * 1.6")"
    sox -m -v 0.45 "$work/b1.wav" -v 1.0 "$work/b2.wav" -v 0.25 "$work/b3.wav" \
        "${tmpfmt[@]}" "$work/bm.wav" lowpass 2600 lowpass 3400
    sox "$work/bm.wav" "${tmpfmt[@]}" "$file" \
        fade h 0.025 "$len" "$(calc "$len * 0.35")" pad "$start" 0
}

# finish IN OUT: normalise to -3 dBFS, add click guards, write 16-bit PCM.
finish() {
    sox "$1" "${finfmt[@]}" "$2" fade t 0.002 0 0.01 gain -n -3
}

# Semitone offsets from A4 (440 Hz) of the notes used below.
C5=3; E5=7; G5=10; C6=15; E6=19

# ---------------------------------------------------------------- start.wav
# Rising G5-C6-E6 arpeggio with a short shimmer of room reverb: ~0.8 s.
chime_note "$work/s1.wav" 0.00 0.55 "$G5"
chime_note "$work/s2.wav" 0.10 0.55 "$C6"
chime_note "$work/s3.wav" 0.20 0.60 "$E6"
sox -m -v 0.4 "$work/s1.wav" -v 0.38 "$work/s2.wav" -v 0.36 "$work/s3.wav" \
    "${tmpfmt[@]}" "$work/start-raw.wav"
sox "$work/start-raw.wav" "$work/start-mix.wav" \
    reverb 30 50 40 100 10 -6 fade t 0 0.80 0.25
finish "$work/start-mix.wav" "$out/start.wav"

# ----------------------------------------------------------------- drop.wav
# A rounded "plop": a quick downward pitch glide with fast decay, a gentle
# low thump for weight and a whisper of filtered noise for the contact: ~0.18 s.
sox -n "${tmpfmt[@]}" "$work/d1.wav" \
    synth 0.18 sine 640/210 synth 0.18 exp amod "$(calc "1 / 0.18")" 0 0 0 24
sox -n "${tmpfmt[@]}" "$work/d2.wav" \
    synth 0.18 sine 150/95 synth 0.18 exp amod "$(calc "1 / 0.18")" 0 0 0 20
sox -n "${tmpfmt[@]}" "$work/d3.wav" \
    synth 0.018 pinknoise synth 0.018 exp amod "$(calc "1 / 0.018")" 0 0 0 20 \
    lowpass 1800 highpass 300
sox -m -v 0.6 "$work/d1.wav" -v 0.33 "$work/d2.wav" -v 0.1 "$work/d3.wav" \
    "${tmpfmt[@]}" "$work/drop-raw.wav"
sox "$work/drop-raw.wav" "$work/drop-mix.wav" \
    fade q 0.003 lowpass 3000 trim 0 0.18 fade t 0 0.18 0.05
finish "$work/drop-mix.wav" "$out/drop.wav"

# -------------------------------------------------------------- victory.wav
# Quick C5-E5-G5-C6 run, a G5 pickup, then a held C major chord
# (C5 E5 G5 C6) that fades out: ~2.05 s, so the file stays small.
brass_note "$work/v1.wav" 0.00 0.20 "$C5" 14
brass_note "$work/v2.wav" 0.10 0.20 "$E5" 14
brass_note "$work/v3.wav" 0.20 0.20 "$G5" 14
brass_note "$work/v4.wav" 0.30 0.26 "$C6" 14
brass_note "$work/v5.wav" 0.56 0.16 "$G5" 14
chord=()
for n in C5 E5 G5 C6; do
    brass_note "$work/vc-$n.wav" 0.72 1.33 "${!n}" 16
    chord+=(-v 0.22 "$work/vc-$n.wav")
done
# The held chord gets a gentle shimmer; a soft chime doubles its top note.
sox -m "${chord[@]}" "${tmpfmt[@]}" "$work/vchord.wav" tremolo 5.5 10
chime_note "$work/vsp.wav" 0.72 1.20 "$(( C6 + 12 ))"
sox -m -v 0.3 "$work/v1.wav" -v 0.3 "$work/v2.wav" -v 0.3 "$work/v3.wav" \
    -v 0.3 "$work/v4.wav" -v 0.3 "$work/v5.wav" \
    -v 1.0 "$work/vchord.wav" -v 0.1 "$work/vsp.wav" \
    "${tmpfmt[@]}" "$work/victory-raw.wav"
sox "$work/victory-raw.wav" "$work/victory-mix.wav" \
    reverb 35 50 60 100 15 -4 fade t 0 2.05 0.8
finish "$work/victory-mix.wav" "$out/victory.wav"

for f in start drop victory; do
    printf '%-12s %6.3f s  %7d bytes\n' "$f.wav" \
        "$(soxi -D "$out/$f.wav")" "$(stat -c %s "$out/$f.wav")"
done
