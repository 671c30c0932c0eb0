#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the system on its embedded SQLite default
# with demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
echo "Built. The demo run grows as the programs arrive."
