#!/usr/bin/env python3
"""Draws an enemy type's authored AI state graph: states (coloured by their category), their actions, and one
arrow per transition branch that leaves the state, labelled with the decision and the branch taken.

    python3 tools/ai_graph.py content/ai/soldier/states/Patrol.json -o docs/ai-soldier.svg
    python3 tools/ai_graph.py content/ai/soldier/states/Patrol.json --dot      # the Graphviz text only

The graph is every state reachable from the initial state given. Arrows are numbered by the transition's
place in its state (the first branch that leaves wins). Branches to the remain state or to the state itself
change nothing and are not drawn; a decision whose branches both stay is listed under its state.
Needs Graphviz's `dot` for pictures (Debian package graphviz).
"""
import argparse
import json
import os
import subprocess
import sys


def content_root_of(path):
    """The content folder that holds path: asset paths in the files are relative to it."""
    d = os.path.dirname(os.path.abspath(path))
    while d != os.path.dirname(d):
        if os.path.exists(os.path.join(d, 'build.json')):
            return d
        d = os.path.dirname(d)
    sys.exit(f'ai_graph: {path} is not under a content folder (no build.json above it)')


class Graph:
    def __init__(self, root):
        self.root = root
        self.files = {}

    def load(self, rel):
        if rel not in self.files:
            full = os.path.join(self.root, rel)
            try:
                with open(full) as f:
                    self.files[rel] = json.load(f)
            except (OSError, json.JSONDecodeError) as e:
                sys.exit(f'ai_graph: {full}: {e}')
        return self.files[rel]


def name_of(rel):
    return os.path.splitext(os.path.basename(rel))[0]


def kind_of(asset):
    return asset.get('type', '?').split('/')[-1]


def describe_decision(g, rel):
    d = g.load(rel)
    extra = []
    for key, value in d.items():
        if key in ('type', 'comment'):
            continue
        if isinstance(value, bool):
            value = 'true' if value else 'false'
        elif isinstance(value, str) and value.endswith('.json'):
            value = name_of(value)
        extra.append(f'{key} {value}')
    label = name_of(rel)
    if kind_of(d).replace(' ', '') != label:
        label += f' ({kind_of(d)})'
    return label + (f' [{", ".join(extra)}]' if extra else '')


def colour(c):
    r, g_, b = (max(0, min(255, int(round(float(x) * 255)))) for x in (c + [1, 1, 1])[:3])
    return f'#{r:02x}{g_:02x}{b:02x}'


def build_dot(initial, root):
    g = Graph(root)
    start = os.path.relpath(os.path.abspath(initial), root)
    order, seen, queue = [], set(), [start]
    while queue:
        s = queue.pop(0)
        if s in seen:
            continue
        seen.add(s)
        order.append(s)
        for t in g.load(s).get('transitions', []):
            for branch in ('trueState', 'falseState'):
                nxt = t.get(branch)
                if nxt and not g.load(nxt).get('transitions') and not g.load(nxt).get('actions'):
                    continue  # the remain marker
                if nxt and nxt not in seen:
                    queue.append(nxt)
    lines = ['digraph ai {', '  rankdir=TB; nodesep=0.6; ranksep=0.9;',
             '  node [shape=box, style="rounded,filled", fontname="DejaVu Sans", fontsize=11];',
             '  edge [fontname="DejaVu Sans", fontsize=9];']
    def stays(s, nxt):
        """A branch that changes nothing: the state itself, or the remain marker (a state with no content)."""
        return nxt == s or (not g.load(nxt).get('transitions') and not g.load(nxt).get('actions'))

    for s in order:
        st = g.load(s)
        acts = ', '.join(name_of(a) for a in st.get('actions', [])) or 'no actions'
        label = f'<b>{name_of(s)}</b><br/><font point-size="9">{acts}</font>'
        # Decisions tested only for what they do to the enemy (both branches stay).
        only_tested = [describe_decision(g, t['decision']) for t in st.get('transitions', [])
                       if stays(s, t['trueState']) and stays(s, t['falseState'])]
        if only_tested:
            label += f'<br/><font point-size="8">also tests {", ".join(only_tested)}</font>'
        rgb = (st.get('sceneGizmoColor') or [0.5, 0.5, 0.5, 1])[:3]
        text = 'white' if sum(float(x) for x in rgb) < 1.7 else 'black'
        lines.append(f'  "{name_of(s)}" [label=<{label}>, fillcolor="{colour(list(rgb))}", fontcolor="{text}"];')
    used = {}
    for s in order:
        for i, t in enumerate(g.load(s).get('transitions', []), 1):
            dec = name_of(t['decision'])
            used[t['decision']] = describe_decision(g, t['decision'])
            for branch, word in (('trueState', ''), ('falseState', 'not ')):
                nxt = t.get(branch)
                if not nxt or stays(s, nxt):
                    continue
                lines.append(f'  "{name_of(s)}" -> "{name_of(nxt)}" [label="{i}. {word}{dec}"];')
    # The decisions' kinds and settings, once each, beside the graph.
    rows = ''.join(f'<tr><td align="left">{v}</td></tr>' for k, v in sorted(used.items(), key=lambda kv: name_of(kv[0])))
    lines.append(f'  legend [shape=plain, style="", label=<<table border="0" cellborder="0" cellspacing="1">'
                 f'<tr><td align="left"><b>Decisions</b></td></tr>{rows}</table>>];')
    lines.append('}')
    return '\n'.join(lines) + '\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('initial', help='the initial state file, e.g. content/ai/soldier/states/Patrol.json')
    ap.add_argument('-o', '--output', help='picture to write (.svg or .png); needs dot')
    ap.add_argument('--dot', action='store_true', help='print the Graphviz text')
    args = ap.parse_args()
    if not os.path.exists(args.initial):
        sys.exit(f'ai_graph: no such file: {args.initial}')
    text = build_dot(args.initial, content_root_of(args.initial))
    if args.dot or not args.output:
        sys.stdout.write(text)
    if args.output:
        fmt = os.path.splitext(args.output)[1].lstrip('.') or 'svg'
        try:
            subprocess.run(['dot', f'-T{fmt}', '-o', args.output], input=text.encode(), check=True)
        except FileNotFoundError:
            sys.exit('ai_graph: Graphviz "dot" is not installed (Debian package graphviz)')
        except subprocess.CalledProcessError as e:
            sys.exit(f'ai_graph: dot failed ({e.returncode})')


if __name__ == '__main__':
    main()
