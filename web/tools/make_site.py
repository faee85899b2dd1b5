#!/usr/bin/env python3
"""Completes the browser build's site folder: the icons painted by the game's
own art (the native plonkaro-icons tool), the web app manifest, and the
service worker with the list of every file and a name that changes with
their content.

    make_site.py SITE_DIR ICON_TOOL SW_TEMPLATE
"""
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

# 192 px is what a home screen asks for; 384 px serves the splash screen
# sharply at a third less to load than 512 px would (the service worker
# fetches every icon on the first visit).
ICON_SIZES = (192, 384)


def paint_icons(site: pathlib.Path, tool: str) -> list:
    icons = site / "icons"
    # Icons of an earlier build would be listed, and so fetched, too.
    shutil.rmtree(icons, ignore_errors=True)
    icons.mkdir()
    entries = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([tool, tmp] + [str(s) for s in ICON_SIZES], check=True)
        for size in ICON_SIZES:
            name = f"icon-{size}.png"
            shutil.copyfile(pathlib.Path(tmp) / f"{size}x{size}" / "apps" / "plonkaro.png", icons / name)
            entries.append({"src": f"icons/{name}", "sizes": f"{size}x{size}", "type": "image/png",
                            "purpose": "any"})
    return entries


def name_picture_cache(site: pathlib.Path) -> None:
    """Names the page's cache of painted pictures after the WebAssembly, so
    that a new build paints its pictures afresh (web/shell/pictures.js)."""
    program = site / "plonkaro.js"
    wasm = hashlib.sha256((site / "plonkaro.wasm").read_bytes()).hexdigest()[:16]
    text = program.read_text(encoding="utf-8")
    named, count = re.subn(r"plonkaro\.pictures:(?:@WASM@|[0-9a-f]{16})", "plonkaro.pictures:" + wasm, text)
    if count == 0:
        raise SystemExit("make_site.py: plonkaro.js holds no name for the cache of pictures")
    if named != text:
        program.write_text(named, encoding="utf-8")


def main() -> int:
    site, icon_tool, template = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
    manifest = {
        "name": "Plonkaro",
        "short_name": "Plonkaro",
        "description": "Worträtsel mit fallenden Holzbuchstaben",
        "lang": "de",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#3b2413",
        "icons": paint_icons(site, icon_tool),
    }
    name_picture_cache(site)
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2, ensure_ascii=False) + "\n",
                                               encoding="utf-8")
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
                   if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((site / name).read_bytes())
    worker = template.read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker, encoding="utf-8")
    print(f"site: {len(files) + 1} files, build {digest.hexdigest()[:16]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
