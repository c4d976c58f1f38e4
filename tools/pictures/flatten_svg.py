#!/usr/bin/python3
"""Writes a self-contained copy of an SVG: each <image> that shows another SVG file becomes a group
holding that file's drawing, so the copy can be installed on its own (an icon theme has no sources
folder beside it, and not every icon loader follows links to other files).

The group's transform maps the included file's viewBox onto the image's box with
preserveAspectRatio="none", which is where the image element drew it; and unlike an image, which
the renderer rasterises once and then scales, the group stays sharp at every size. Pixel-snapping
hints (shape-rendering="crispEdges") go: they exist for pictures keyed on a colour, and a copy drawn
with real transparency looks better with smooth edges.
"""
import argparse
import os
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"


def number(text):
    return float(text.rstrip("px")) if text else 0.0


def view_box(root, path):
    box = root.get("viewBox")
    if box is None:
        return 0.0, 0.0, number(root.get("width")), number(root.get("height"))
    values = [float(v) for v in box.replace(",", " ").split()]
    if len(values) != 4 or values[2] <= 0 or values[3] <= 0:
        sys.exit(f"{path}: bad viewBox {box!r}")
    return tuple(values)


def inline_images(element, folder):
    for index, child in enumerate(list(element)):
        if child.tag != f"{{{SVG}}}image":
            inline_images(child, folder)
            continue
        href = child.get(f"{{{XLINK}}}href") or child.get("href") or ""
        if not href.endswith(".svg"):
            sys.exit(f"flatten_svg: only SVG images can be inlined, not {href!r}")
        if child.get("preserveAspectRatio", "none") != "none":
            sys.exit(f"flatten_svg: {href}: only preserveAspectRatio=\"none\" is supported")
        path = os.path.join(folder, href)
        included = ET.parse(path).getroot()
        inline_images(included, os.path.dirname(path))
        left, top, width, height = view_box(included, path)
        scale_x = number(child.get("width")) / width
        scale_y = number(child.get("height")) / height
        transform = (f"translate({number(child.get('x')):g} {number(child.get('y')):g}) "
                     f"scale({scale_x:.10g} {scale_y:.10g})")
        if left or top:
            transform += f" translate({-left:g} {-top:g})"
        group = ET.Element(f"{{{SVG}}}g", {"transform": transform})
        group.extend(list(included))
        element.remove(child)
        element.insert(index, group)


def drop_crisp_edges(element):
    for node in element.iter():
        if node.get("shape-rendering") == "crispEdges":
            del node.attrib["shape-rendering"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("output")
    args = parser.parse_args()
    ET.register_namespace("", SVG)
    ET.register_namespace("xlink", XLINK)
    root = ET.parse(args.source).getroot()
    inline_images(root, os.path.dirname(args.source))
    drop_crisp_edges(root)
    root.insert(0, ET.Comment(f" Made by tools/make-pictures.sh from assets/sources/"
                              f"{os.path.basename(args.source)}; edit that file, not this one. "))
    ET.indent(root, space="  ")
    ET.ElementTree(root).write(args.output, encoding="UTF-8", xml_declaration=True)
    with open(args.output, "a", encoding="utf-8") as out:
        out.write("\n")


if __name__ == "__main__":
    main()
