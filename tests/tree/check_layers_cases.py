#!/usr/bin/env python3
"""Plants includes against the layers in scratch trees and checks that scripts/check-layers
refuses each one with its file and line, however the include is spelled, and passes the ones
that keep to the layers.

Usage: check_layers_cases.py CHECK_LAYERS_SCRIPT
"""
import os
import subprocess
import sys
import tempfile

# Every case: the files of a small tree, whether the check must pass, and what a refusal names.
FILES = {
    'game/GameManager.h': '#pragma once\n',
    'engine/render/Texture.h': '#pragma once\n',
    'engine/base/Log.h': '#pragma once\n',
}
CASES = [
    ('a higher module from ui/', {'ui/UIButton.cpp': '// button\n#include "game/GameManager.h"\n'},
     False, 'ui/UIButton.cpp:2'),
    ('the same with ../', {'ui/UIButton.cpp': '#include "../game/GameManager.h"\n'},
     False, 'ui/UIButton.cpp:1'),
    ('the same with ./ and a detour', {'ui/UIButton.cpp': '#include "./../engine/../game/GameManager.h"\n'},
     False, 'ui/UIButton.cpp:1'),
    ('engine/base including engine/render',
     {'engine/base/Math.h': '#pragma once\n\n#include "engine/render/Texture.h"\n'},
     False, 'engine/base/Math.h:3'),
    ('engine/base including engine/render from beside',
     {'engine/base/Math.h': '#include "../render/Texture.h"\n'}, False, 'engine/base/Math.h:1'),
    ('an include climbing out of the repository',
     {'ui/UIButton.cpp': '#include "../../elsewhere/x.h"\n'}, False, 'ui/UIButton.cpp:1'),
    ('the run assembly including the service hub above it',
     {'run/Platform.cpp': '#include "sdk/AdStandIns.h"\n#include "services/NorqUtilities.h"\n'},
     False, 'run/Platform.cpp:2'),
    ('the run assembly between the services and the ad stand-ins',
     {'services/NorqUtilities.cpp': '#include "run/Platform.h"\n',
      'run/Platform.cpp': '#include "sdk/AdStandIns.h"\n#include "../engine/base/Log.h"\n'},
     True, None),
    ('includes that point down, spelled either way',
     {'ui/UIButton.cpp': '#include "engine/base/Log.h"\n#include "../engine/render/Texture.h"\n',
      'engine/render/Draw.cpp': '#include "../base/Log.h"\n#include "Texture.h"\n'}, True, None),
]


def run_case(script, files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**FILES, **files}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    script = sys.argv[1]
    failures = 0
    for name, files, must_pass, named in CASES:
        code, output = run_case(script, files)
        ok = code == 0 if must_pass else code != 0 and named in output
        print(f'{"ok  " if ok else "FAIL"} {name}')
        if not ok:
            print('     ' + output.replace('\n', '\n     '))
            failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
