#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web preset, then runs the npm package's tests: under Node (compared with the
# native tool of the ci preset, which must be built) and the page in Debian's chromium through
# puppeteer-core. Packs the package's tarball into build/web. Usage: tools/run-web-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/build-web.sh
cd web
npm ci --no-audit --no-fund
node --test test/node/ test/browser/
npm pack --pack-destination ../build/web
