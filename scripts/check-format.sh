#!/usr/bin/env bash
# Lists the C++ files of the tree that are not in the tree's one format (.clang-format) and fails
# when there is any; `scripts/check-format.sh --fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tracked files in a checkout; every C++ file below the build folders' level elsewhere.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o -path './ci-artifacts' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
off=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || off+=("$f")
done
if ((${#off[@]})); then
  echo "Not in the tree's format (fix with scripts/check-format.sh --fix):" >&2
  printf '  %s\n' "${off[@]}" >&2
  exit 1
fi
echo "All ${#files[@]} C++ files are in the tree's format."
