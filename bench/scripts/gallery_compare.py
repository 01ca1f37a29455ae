#!/usr/bin/env python3
"""Compares two renders of the view gallery (scripts/gallery.sh OUT), page by page.

    bench/scripts/gallery_compare.py BEFORE_DIR AFTER_DIR [PAGE_NAME_PART...]

For each PNG present in both folders (only those whose name holds one of the given parts,
if any): "same" when every pixel is equal, otherwise the number of pixels that differ, the
largest difference of one channel (0-255) and the box around them. Pictures are decoded
with ffmpeg to 8-bit RGBA. Exit status 1 when a page differs by more than --tolerance.
"""
import argparse
import os
import subprocess
import sys


def pixels(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height", "-of", "csv=p=0", path],
                           check=True, capture_output=True, text=True).stdout.strip().split(",")
    width, height = int(probe[0]), int(probe[1])
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgba", "-"],
                         check=True, capture_output=True).stdout
    return width, height, raw


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("pages", nargs="*")
    parser.add_argument("--tolerance", type=int, default=0, help="largest channel difference still counted as the same look")
    args = parser.parse_args()
    names = sorted(set(os.listdir(args.before)) & set(os.listdir(args.after)))
    names = [n for n in names if n.endswith(".png") and (not args.pages or any(p in n for p in args.pages))]
    failed = False
    for name in names:
        w1, h1, a = pixels(os.path.join(args.before, name))
        w2, h2, b = pixels(os.path.join(args.after, name))
        if (w1, h1) != (w2, h2):
            print(f"{name}: size {w1}x{h1} -> {w2}x{h2}")
            failed = True
            continue
        if a == b:
            print(f"{name}: same")
            continue
        count, largest = 0, 0
        left, top, right, bottom = w1, h1, -1, -1
        for i in range(0, len(a), 4):
            if a[i:i + 4] == b[i:i + 4]:
                continue
            delta = max(abs(a[i + k] - b[i + k]) for k in range(4))
            largest = max(largest, delta)
            count += 1
            x, y = (i // 4) % w1, (i // 4) // w1
            left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
        print(f"{name}: {count} pixels differ, largest channel difference {largest}, "
              f"in x {left}-{right}, y {top}-{bottom}")
        failed = failed or largest > args.tolerance
    print(f"{len(names)} pages compared")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
