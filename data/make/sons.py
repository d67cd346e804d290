#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fabrique les sons livrés : wav.don, mp3.don, mid.don et les exemples de data/audio/.

WAV et MP3 sont synthétisés par sox (cordes pincées, cloches), le MP3 encodé par lame ; les
fichiers MIDI standard (format 0, une piste) sont écrits octet par octet ici. Tous durent
quelques secondes, se bouclent sans heurt (fondu au début et à la fin) et pèsent moins de
100 Ko. Paquets Debian : sox, lame. Le résultat est versionné ; à relancer pour le changer.
"""

import os
import struct
import subprocess
import sys
import tempfile

DATA = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AUDIO = os.path.join(DATA, "audio")
RATE = "16000"  # assez pour des notes claires, et 3 s de PCM 16 bits tiennent sous 100 Ko
MAX_BYTES = 100_000


def run(args):
    subprocess.run(args, check=True)


# --- Synthèse par sox ----------------------------------------------------------------------


def note(tmp, i, dur, tones, kind="pluck", gain=-6):
    """Une note ou un accord ; rendu en fichier temporaire pour être mis bout à bout."""
    path = os.path.join(tmp, "n%03d.wav" % i)
    synth = ["synth", str(dur)]
    for t in tones:
        synth += [kind, t]
    # pluck n'accepte que 44,1 kHz ; un canal par ton, ramenés à un seul par remix
    args = ["sox", "-r", "44100", "-c", str(len(tones)), "-n", "-b", "16", path] + synth
    args += ["remix", "-", "fade", "0", str(dur), str(min(dur, 0.3)), "gain", str(gain)]
    run(args)
    return path


def sequence(tmp, out, notes, kind="pluck", effects=()):
    """notes : [(durée, [tons]), ...] mis bout à bout, puis un peu d'écho et un fondu final."""
    parts = [note(tmp, i, d, t, kind) for i, (d, t) in enumerate(notes)]
    total = sum(d for d, _ in notes)
    run(["sox"] + parts + ["-b", "16", out] + list(effects)
        + ["fade", "0.02", str(total), "0.4", "rate", RATE, "norm", "-3"])


def carillon(tmp, out):
    notes = [(0.25, ["E5"]), (0.25, ["G5"]), (0.25, ["C6"]), (0.25, ["G5"]),
             (0.25, ["A5"]), (0.25, ["E5"]), (1.1, ["C5", "E5", "G5"])]
    sequence(tmp, out, notes, effects=["echo", "0.8", "0.7", "60", "0.3"])


def harpe(tmp, out):
    notes = [(0.18, [t]) for t in ("C4", "E4", "G4", "C5", "E5", "G5", "C6")]
    notes += [(0.18, [t]) for t in ("B5", "G5", "D5", "B4")] + [(1.0, ["C5", "E5", "C6"])]
    sequence(tmp, out, notes, effects=["reverb", "40"])


def clochettes(tmp, out):
    notes = [(0.3, ["A5"]), (0.3, ["E6"]), (0.3, ["C#6"]), (0.6, ["A5", "E6"]),
             (0.3, ["F#5"]), (0.3, ["D6"]), (1.0, ["A5", "C#6", "E6"])]
    sequence(tmp, out, notes, kind="sine", effects=["tremolo", "6", "20", "reverb", "30"])


def vagues(tmp, out):
    """Ressac : bruit rose modulé lentement, filtré vers les graves."""
    run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", out, "synth", "3", "pinknoise",
         "tremolo", "0.5", "90", "lowpass", "900", "fade", "q", "0.8", "3", "1", "norm", "-6"])


def mp3(tmp, wav_maker, out):
    wav = os.path.join(tmp, "pour-mp3.wav")
    wav_maker(tmp, wav)
    run(["lame", "--quiet", "-m", "m", "-b", "64", "--resample", "22.05", wav, out])


# --- MIDI écrit à la main ------------------------------------------------------------------

NOTE_NUM = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DIVISION = 480  # tics par noire


def midi_number(name):
    """'C4' -> 60, 'F#5' -> 78."""
    base = NOTE_NUM[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base, rest = base + 1, rest[1:]
    elif rest.startswith("b"):
        base, rest = base - 1, rest[1:]
    return 12 * (int(rest) + 1) + base


def varlen(n):
    """Quantité à longueur variable des fichiers MIDI : 7 bits par octet, poids forts d'abord."""
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def midi_file(out, tempo_bpm, program, voices, title):
    """voices : listes [(durée en noires, [notes])] jouées ensemble, une voix par canal."""
    events = []  # (tic, ordre, octets) ; à tic égal, les fins de notes passent avant les débuts
    for ch, (prog, voice) in enumerate(zip(program, voices)):
        events.append((0, 0, bytes([0xC0 | ch, prog])))
        t = 0
        for beats, tones in voice:
            dur = round(beats * DIVISION)
            for tone in tones:
                n = midi_number(tone)
                events.append((t, 1, bytes([0x90 | ch, n, 88 if ch == 0 else 64])))
                events.append((t + dur - 10, 0, bytes([0x80 | ch, n, 0])))
            t += dur
    events.sort(key=lambda e: (e[0], e[1]))
    track = bytearray()
    name = title.encode("ascii")
    track += b"\x00\xff\x03" + varlen(len(name)) + name
    us = round(60_000_000 / tempo_bpm)
    track += b"\x00\xff\x51\x03" + us.to_bytes(3, "big")
    track += b"\x00\xff\x58\x04\x04\x02\x18\x08"  # 4/4
    now = 0
    for tick, _, data in events:
        track += varlen(tick - now) + data
        now = tick
    track += varlen(DIVISION // 2) + b"\xff\x2f\x00"  # fin de piste après un demi-temps
    with open(out, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, DIVISION))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def mid_promenade(out):
    melody = [(0.5, ["E5"]), (0.5, ["G5"]), (1, ["C6"]), (0.5, ["B5"]), (0.5, ["A5"]),
              (1, ["G5"]), (0.5, ["F5"]), (0.5, ["A5"]), (0.5, ["G5"]), (0.5, ["E5"]),
              (2, ["C5"])]
    bass = [(2, ["C3", "G3"]), (2, ["F3", "C4"]), (2, ["G3", "D4"]), (2, ["C3", "G3"])]
    midi_file(out, 100, [11, 0], [melody, bass], "Promenade")  # vibraphone, piano


def mid_valse(out):
    melody = [(1, ["G4"]), (1, ["C5"]), (1, ["E5"]), (2, ["D5"]), (1, ["B4"]),
              (1, ["A4"]), (1, ["D5"]), (1, ["F5"]), (3, ["E5"])]
    bass = [(1, ["C3"]), (1, ["E4", "G4"]), (1, ["E4", "G4"]), (1, ["G2"]), (1, ["D4", "F4"]),
            (1, ["D4", "F4"]), (1, ["F2"]), (1, ["A3", "C4"]), (1, ["A3", "C4"]),
            (1, ["C3"]), (2, ["E4", "G4"])]
    midi_file(out, 132, [46, 0], [melody, bass], "Valse")  # harpe, piano


def mid_comptine(out):
    melody = [(0.5, [t]) for t in ("C5", "C5", "C5", "D5")] + [(1, ["E5"]), (1, ["D5"])]
    melody += [(0.5, ["C5"]), (0.5, ["E5"]), (0.5, ["D5"]), (0.5, ["D5"]), (2, ["C5"])]
    midi_file(out, 110, [73], [melody], "Comptine")  # flûte


def main():
    for tool in ("sox", "lame"):
        run(["which", tool])
    os.makedirs(AUDIO, exist_ok=True)
    made = []
    with tempfile.TemporaryDirectory() as tmp:
        for out, maker in ((os.path.join(DATA, "wav.don"), carillon),
                           (os.path.join(AUDIO, "harpe.wav"), harpe),
                           (os.path.join(AUDIO, "vagues.wav"), vagues)):
            # sox reconnaît le format par l'extension : on passe par un .wav temporaire
            wav = os.path.join(tmp, "sortie.wav")
            maker(tmp, wav)
            os.replace(wav, out)
            made.append(out)
        for out, maker in ((os.path.join(DATA, "mp3.don"), harpe),
                           (os.path.join(AUDIO, "clochettes.mp3"), clochettes),
                           (os.path.join(AUDIO, "carillon.mp3"), carillon)):
            mp3(tmp, maker, out)
            made.append(out)
    for out, maker in ((os.path.join(DATA, "mid.don"), mid_promenade),
                       (os.path.join(AUDIO, "valse.mid"), mid_valse),
                       (os.path.join(AUDIO, "comptine.mid"), mid_comptine)):
        maker(out)
        made.append(out)
    for path in made:
        size = os.path.getsize(path)
        print("%-40s %6d octets" % (os.path.relpath(path, DATA), size))
        if size > MAX_BYTES:
            sys.exit("%s dépasse %d octets" % (path, MAX_BYTES))


if __name__ == "__main__":
    main()
