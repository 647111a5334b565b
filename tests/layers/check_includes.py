#!/usr/bin/env python3
"""Checks every #include of the game against its layers.

The build writes the library map (layers.json): each library of ours, its layer (engine, game, scenes, app),
its folders under src/ and the libraries it links. A file may include the headers of its own library and of
the libraries it links, directly or through others; beyond that:
  - engine-layer tests (tests/platform/...) see the engine layer only;
  - other tests and the benchmarks see everything of ours;
  - only the engine layer includes SDL2, OpenGL, Bullet, SQLite, Dear ImGui or spdlog headers, and within it
    only a library that links the package itself or through the public links of an engine library it uses
    (its tests likewise); fmt and the rest may be used anywhere.
Each crossing is reported as FILE:LINE: message; the exit status is 1 when there is one.
"""
import argparse
import json
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ENGINE_ONLY = [
    (re.compile(r'^SDL2?(_\w+)?(\.h$|/)'), 'SDL2'),
    (re.compile(r'^(GL|GLES\d*|EGL|KHR)/'), 'OpenGL'),
    (re.compile(r'^(bt\w+\.h$|BulletCollision/|BulletDynamics/|LinearMath/|bullet/)'), 'Bullet'),
    (re.compile(r'^sqlite3(ext)?\.h$'), 'SQLite'),
    (re.compile(r'^(imgui\w*\.h$|imgui/|backends/imgui_impl)'), 'Dear ImGui'),
    (re.compile(r'^spdlog/'), 'spdlog'),
]
# The CMake targets that bring each of those packages.
FAMILY_OF_TARGET = {
    'SDL2::SDL2': 'SDL2',
    'SDL2::SDL2main': 'SDL2',
    'PkgConfig::SDL2_MIXER': 'SDL2',
    'PkgConfig::GLES': 'OpenGL',
    'rk_bullet': 'Bullet',
    'SQLite::SQLite3': 'SQLite',
    'PkgConfig::IMGUI': 'Dear ImGui',
    'spdlog::spdlog': 'spdlog',
}
SCANNED = ('src', 'tests', 'bench')
SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


class LayerMap:
    def __init__(self, data):
        self.libraries = data['libraries']
        self.owner = {}  # folder under src/ -> library
        for name, lib in self.libraries.items():
            for d in lib['dirs']:
                self.owner[d] = name
        self.reach = {name: self._closure(name) for name in self.libraries}
        self.families = {name: self._families(name) for name in self.libraries}

    def _closure(self, name):
        seen, todo = set(), [name]
        while todo:
            lib = todo.pop()
            if lib in seen:
                continue
            seen.add(lib)
            todo.extend(self.libraries.get(lib, {}).get('depends', []))
        return seen

    def _families(self, name):
        """The packages a library may include: its own links, and the public links of what it uses."""
        def of(lib, key):
            return {FAMILY_OF_TARGET[t] for t in self.libraries[lib].get(key, []) if t in FAMILY_OF_TARGET}
        found = of(name, 'public') | of(name, 'private')
        for lib in self.reach[name]:
            if lib in self.libraries:
                found |= of(lib, 'public')
        return found

    def library_of(self, src_path):
        """The library owning a path relative to src/, or None."""
        parts = src_path.split('/')
        for n in (2, 1):
            key = '/'.join(parts[:n])
            if len(parts) > n and key in self.owner:
                return self.owner[key]
        return None

    def layer(self, lib):
        return self.libraries[lib]['layer']


def describe(layers, lib):
    return f'{lib} ({layers.layer(lib)} layer)'


def classify(rel):
    """Who a scanned file speaks for: ('src', path under src), ('engine-test', None) or ('top', None)."""
    parts = rel.split('/')
    if parts[0] == 'src':
        return 'src', '/'.join(parts[1:])
    if parts[0] == 'tests' and len(parts) > 3 and parts[1] == 'platform':
        return 'engine-test', 'platform/' + parts[2] + '/'
    if parts[0] == 'tests' and len(parts) > 2 and parts[1] == 'platform':
        return 'engine-test', None
    return 'top', None


def target_library(layers, root, including_rel, inc):
    """The library of ours a quoted include names, or None when it is not one of ours."""
    local = os.path.normpath(os.path.join(os.path.dirname(including_rel), inc))
    if os.path.isfile(os.path.join(root, local)) and local.startswith('src/'):
        return layers.library_of(local[len('src/'):]), local
    lib = layers.library_of(inc)
    if lib:
        return lib, inc
    first = inc.split('/')[0]
    if '/' in inc and os.path.isdir(os.path.join(root, 'src', first)):
        return '?', inc
    if first == 'platform' and '/' in inc:
        return '?', inc
    return None, inc


def check_file(layers, root, rel):
    problems = []
    kind, src_path = classify(rel)
    own = layers.library_of(src_path) if kind == 'src' else None
    if kind == 'src' and own is None:
        folder = '/'.join(src_path.split('/')[:2 if src_path.startswith('platform/') else 1])
        if '/' in src_path:
            return [f'{rel}:1: src/{folder} belongs to no library: declare it in src/CMakeLists.txt '
                    '(rk_engine_library or rk_game_library)']
        return []
    if kind == 'engine-test':
        own = layers.library_of(src_path) if src_path else None
    engine_side = (kind == 'engine-test') or (own is not None and layers.layer(own) == 'engine')
    allowed = layers.families[own] if engine_side and own else set()
    with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(2)
            where = f'{rel}:{number}'
            for pattern, family in ENGINE_ONLY:
                if not pattern.search(inc) or family in allowed:
                    continue
                if engine_side:
                    owner = own or 'no engine library'
                    problems.append(f'{where}: includes <{inc}>, but {owner} does not link {family}: name it in '
                                    'its rk_engine_library line (PUBLIC when a header shows it)')
                else:
                    problems.append(f'{where}: includes <{inc}>: only the engine layer (src/platform) includes '
                                    f'{family} headers')
            if m.group(1) != '"':
                continue
            lib, named = target_library(layers, root, rel, inc)
            if lib is None:
                continue
            if lib == '?':
                problems.append(f'{where}: includes "{inc}", a folder that belongs to no library')
                continue
            if kind == 'engine-test':
                if layers.layer(lib) != 'engine':
                    problems.append(f'{where}: includes "{inc}" of {describe(layers, lib)}: engine-layer tests '
                                    'see the engine layer only')
            elif kind == 'src' and lib not in layers.reach[own]:
                problems.append(f'{where}: includes "{inc}" of {describe(layers, lib)}, which '
                                f'{describe(layers, own)} does not link: {direction(layers, own, lib)}')
    return problems


def check_links(layers):
    """Packages that only the engine layer may use, linked by a library outside it."""
    problems = []
    for name, lib in sorted(layers.libraries.items()):
        if lib['layer'] == 'engine':
            continue
        for target in lib.get('public', []) + lib.get('private', []):
            if target in FAMILY_OF_TARGET:
                problems.append(f'src/CMakeLists.txt: {name} ({lib["layer"]} layer) links {target}: only the engine '
                                f'layer links {FAMILY_OF_TARGET[target]}')
    return problems


def direction(layers, own, lib):
    order = ['engine', 'game', 'scenes', 'app']
    a, b = order.index(layers.layer(own)), order.index(layers.layer(lib))
    if b > a:
        return f'the {layers.layer(own)} layer never sees the {layers.layer(lib)} layer'
    if a == b and a == 1:
        return 'two game libraries meet only where DEPENDS in src/CMakeLists.txt says so'
    return 'add it to DEPENDS in src/CMakeLists.txt if the rules allow it'


def scan(layers, root):
    problems = check_links(layers)
    for top in SCANNED:
        for d, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    rel = os.path.relpath(os.path.join(d, name), root).replace(os.sep, '/')
                    problems.extend(check_file(layers, root, rel))
    return problems


def self_test():
    """A small tree with one crossing of each kind, and one that is allowed, to show the checker catches them."""
    layers = LayerMap({'libraries': {
        'rk_platform_core': {'layer': 'engine', 'dirs': ['platform/core'], 'depends': []},
        'rk_platform_ui': {'layer': 'engine', 'dirs': ['platform/ui'], 'depends': ['rk_platform_core'],
                           'public': ['PkgConfig::GLES'], 'private': ['SDL2::SDL2']},
        'rk_platform_render': {'layer': 'engine', 'dirs': ['platform/render'], 'depends': ['rk_platform_ui']},
        'rk_shell': {'layer': 'game', 'dirs': ['shell'], 'depends': ['rk_platform_core', 'rk_platform_ui']},
        'rk_run': {'layer': 'game', 'dirs': ['endless', 'world'],
                   'depends': ['rk_shell', 'rk_platform_core', 'rk_platform_ui']},
        'rk_scenes': {'layer': 'scenes', 'dirs': ['scenes'], 'depends': ['rk_run']},
        'rk_app': {'layer': 'app', 'dirs': ['app'], 'depends': ['rk_scenes'], 'private': ['SQLite::SQLite3']},
    }})
    files = {
        'src/platform/core/a.h': '#include "platform/ui/b.h"\n',  # core does not link ui
        'src/platform/ui/b.h': '#include "platform/core/a.h"\n#include <SDL.h>\n',  # allowed
        'src/platform/ui/c.cpp': '#include "b.h"\n#include "endless/e.h"\n',  # engine sees game
        'src/shell/s.h': '#include "world/w.h"\n',  # shell does not link the run
        'src/endless/e.h': '#include "world/w.h"\n#include "shell/s.h"\n',  # allowed: same library, a dependency
        'src/world/w.h': '#include "scenes/x.h"\n#include <spdlog/spdlog.h>\n',  # game sees scenes; spdlog
        'src/scenes/x.h': '#include "app/y.h"\n#include <fmt/format.h>\n',  # scenes sees app; fmt is fine
        'src/app/y.h': '#include "scenes/x.h"\n#include <imgui.h>\n',  # imgui outside the engine
        'src/career/z.h': '#include "shell/s.h"\n',  # undeclared folder
        # render sees GL through ui's public link, but not SDL2 (ui's private one) nor SQLite
        'src/platform/render/r.cpp': '#include <GLES3/gl3.h>\n#include <SDL.h>\n#include <sqlite3.h>\n',
        'tests/platform/ui/w_test.cpp': '#include <SDL.h>\n',  # a test sees what its library links
        'tests/platform/render/x_test.cpp': '#include <SDL.h>\n',
        'tests/platform/ui/t_test.cpp': '#include "platform/ui/b.h"\n#include "app/y.h"\n',
        'tests/endless/u_test.cpp': '#include "app/y.h"\n#include <btBulletDynamicsCommon.h>\n',
        'bench/v_bench.cpp': '#include "scenes/x.h"\n#include <GLES3/gl3.h>\n',
    }
    expected = [
        'src/CMakeLists.txt: rk_app (app layer) links SQLite::SQLite3',
        'src/platform/render/r.cpp:2: includes <SDL.h>, but rk_platform_render does not link SDL2',
        'src/platform/render/r.cpp:3: includes <sqlite3.h>, but rk_platform_render does not link SQLite',
        'tests/platform/render/x_test.cpp:1: includes <SDL.h>, but rk_platform_render does not link SDL2',
        'src/platform/core/a.h:1: includes "platform/ui/b.h" of rk_platform_ui (engine layer)',
        'src/platform/ui/c.cpp:2: includes "endless/e.h" of rk_run (game layer)',
        'src/shell/s.h:1: includes "world/w.h" of rk_run (game layer)',
        'src/world/w.h:1: includes "scenes/x.h" of rk_scenes (scenes layer)',
        'src/world/w.h:2: includes <spdlog/spdlog.h>',
        'src/scenes/x.h:1: includes "app/y.h" of rk_app (app layer)',
        'src/app/y.h:2: includes <imgui.h>',
        'src/career/z.h:1: src/career belongs to no library',
        'tests/platform/ui/t_test.cpp:2: includes "app/y.h" of rk_app (app layer): engine-layer tests',
        'tests/endless/u_test.cpp:2: includes <btBulletDynamicsCommon.h>',
        'bench/v_bench.cpp:2: includes <GLES3/gl3.h>',
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), 'w') as f:
                f.write(text)
        problems = scan(layers, root)
    failures = [e for e in expected if not any(p.startswith(e) for p in problems)]
    extra = [p for p in problems if not any(p.startswith(e) for e in expected)]
    for e in failures:
        print(f'not reported: {e}')
    for p in extra:
        print(f'reported but allowed: {p}')
    return 1 if failures or extra else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--map', help='layers.json written by the build')
    parser.add_argument('--root', help='the checkout')
    parser.add_argument('--self-test', action='store_true', help='check the checker on a small tree')
    parser.add_argument('--matrix', action='store_true', help='print which folder includes which, and exit')
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.map or not args.root:
        parser.error('--map and --root are needed')
    with open(args.map, encoding='utf-8') as f:
        layers = LayerMap(json.load(f))
    if args.matrix:
        print_matrix(layers, args.root)
        return 0
    problems = scan(layers, args.root)
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} include(s) cross a layer (see the layout in README.md)')
    return 1 if problems else 0


def print_matrix(layers, root):
    """Folder -> folders of ours it includes, with counts (the include matrix of the README)."""
    edges = {}
    for top in SCANNED:
        for d, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(SUFFIXES):
                    continue
                rel = os.path.relpath(os.path.join(d, name), root).replace(os.sep, '/')
                parts = rel.split('/')
                depth = 3 if parts[1:2] == ['platform'] else 2
                source = '/'.join(parts[:depth]) if len(parts) > depth else parts[0]
                with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m or m.group(1) != '"':
                            continue
                        lib, named = target_library(layers, root, rel, m.group(2))
                        if not lib or lib == '?':
                            continue
                        p = named.split('/')
                        if p[0] == 'src':
                            p = p[1:]
                        target = '/'.join(p[:2]) if p[0] == 'platform' else p[0]
                        if target != source.replace('src/', '', 1):
                            edges.setdefault(source, {}).setdefault(target, 0)
                            edges[source][target] += 1
    for source in sorted(edges):
        targets = ' '.join(f'{t}({n})' for t, n in sorted(edges[source].items()))
        print(f'{source:28} -> {targets}')


if __name__ == '__main__':
    sys.exit(main())
