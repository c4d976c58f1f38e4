#!/usr/bin/env python3
"""Measures the browser build in headless Chromium and prints its figures (a benchmark, not a test).

    web_bench.py SITE [--moves N]

- the site's transfer size: each file gzip-compressed as a web server sends it, and the sum;
- navigation to the first frame showing the name dialog, from a cold cache (a fresh profile);
- at a 1920 x 1080 viewport, ratio 1 and 2: the time the program runs for the batch that deals and
  draws the whole board (a full repaint), and for each falling tick after a removal, as the page
  measures it (from the program's wake to its next wait, presenting included), over a scripted game;
- the WebAssembly memory after a whole game (it only grows, so this is its peak).
"""

import argparse
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))

import devtools  # noqa: E402
import web_game_test as w  # noqa: E402
import screen_player as sp  # noqa: E402


def site_size(site):
    total_raw = total_gz = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 6))
        total_raw += len(data)
        total_gz += packed
        print(f"  {name}: {len(data)} bytes, {packed} gzip-compressed")
    print(f"site: {total_raw} bytes, {total_gz} bytes compressed ({total_gz / 1e6:.2f} MB)")


def first_frame(url):
    browser = devtools.Browser()
    try:
        page = browser.new_page(1920, 1080, 1.0)
        page.navigate(url)
        marks = page.wait_for("window.Module && Module.brumPage && Module.brumPage.marks['first dialog frame'] &&"
                              " Module.brumPage.marks", 60, "the name dialog's first frame")
        print(f"first frame with the name dialog: {marks['first dialog frame']:.0f} ms after navigation"
              f" (presented at {marks['first dialog']:.0f} ms)")
    finally:
        browser.close()


def frames(browser, url, ratio, moves):
    game = w.Game(browser, url, 1920, 1080, ratio)
    game.enter_name("замер")
    game.use()
    record = "Module.brumPage.batches = []; Module.brumPage.recording = true"
    take = "(() => { const b = Module.brumPage.batches; Module.brumPage.batches = []; return b; })()"
    game.page.evaluate(record)
    w.start_game(game)
    deal = game.page.evaluate(take)
    full = max(deal, key=lambda b: b["pixels"])
    ticks = []
    for _ in range(moves):
        game.page.evaluate(record)
        result = w.play_to_end(game, max_moves=1)
        batches = game.page.evaluate(take)
        if result is None or result["moves"] == 0:
            break
        # The first batches are the presses (selection, removal); then one batch a falling step.
        presenting = [b for b in batches if b["pixels"] > 0]
        ticks.extend(b["ms"] for b in presenting[2:])
    print(f"ratio {ratio:g} at 1920 x 1080: full repaint (deal) {full['ms']:.2f} ms for {full['pixels']} pixels;"
          f" falling ticks: {len(ticks)}, median {statistics.median(ticks):.2f} ms,"
          f" 90th percentile {sorted(ticks)[int(len(ticks) * 0.9)]:.2f} ms, max {max(ticks):.2f} ms")
    return game


def heap_peak(browser, url):
    game = w.Game(browser, url, 1920, 1080, 1.0)
    start = game.page.evaluate("Module.brumPage.memoryBytes()")
    game.enter_name("память")
    w.start_game(game)
    w.play_to_end(game)
    game.wait_window(w.HALL, 30)
    end = game.page.evaluate("Module.brumPage.memoryBytes()")
    print(f"WebAssembly memory: {start / 2**20:.1f} MB at start, {end / 2**20:.1f} MB after a whole game (peak)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--moves", type=int, default=12, help="removals measured at each ratio")
    args = parser.parse_args()
    site_size(args.site)
    server, url = w.serve(args.site)
    try:
        first_frame(url)
        browser = devtools.Browser()
        try:
            for ratio in (1.0, 2.0):
                frames(browser, url, ratio, args.moves).page.close()
            heap_peak(browser, url)
        finally:
            browser.close()
    finally:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
