#!/usr/bin/env bash
# The test command's own scripts, run in a small tree of their copies with no locale set:
# scripts/test.sh tells fuzz targets that could not be built from fuzz targets that found
# something, and fails in both cases; scripts/format.sh --check names each file that differs
# from its formatted form, once, and only those.
#   test_command_test.sh SOURCE_DIR WORKDIR
set -uo pipefail
source_dir=$1
work=$2
unset LANG LANGUAGE ${!LC_*} BUILD_DIR FUZZ_BUILD_DIR
rm -rf "$work"
mkdir -p "$work"
failed=0 passed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }

# A tree with the real test command, fuzz script and QR fuzz loop, and stand-ins for the rest:
# no packages to install, no scheduler, one test that passes, and fuzz targets as `kind` says.
tree() {
  local dir=$work/$1 kind=$2
  mkdir -p "$dir/scripts" "$dir/tests/qr/fuzz"
  cp "$source_dir/scripts/test.sh" "$source_dir/scripts/fuzz.sh" "$source_dir/scripts/format.sh" \
    "$source_dir/.clang-format" "$dir/scripts/"
  mv "$dir/scripts/.clang-format" "$dir/"
  cp "$source_dir/tests/qr/fuzz/QrFuzz.java" "$dir/tests/qr/fuzz/"
  echo 'exit 0' >"$dir/scripts/setup.sh"
  echo '[[ $1 == start ]] && mkdir -p "$2" && : >"$2/env"; exit 0' >"$dir/scripts/cups-test-queue.sh"
  cat >"$dir/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(arvore NONE)
option(ETIQUETAS_FUZZ "" OFF)
enable_testing()
add_test(NAME passa COMMAND true)
if(ETIQUETAS_FUZZ AND "$kind" STREQUAL "broken")
  add_custom_target(fuzzers COMMAND sh -c "echo 'leitor.cpp:12:3: error: no member named x' >&2; exit 1")
elseif(ETIQUETAS_FUZZ)
  file(WRITE \${CMAKE_BINARY_DIR}/fuzz/fuzz_leitor "#!/bin/sh\necho 'deadly signal'\nexit 1\n")
  file(CHMOD \${CMAKE_BINARY_DIR}/fuzz/fuzz_leitor PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_custom_target(fuzzers)
endif()
add_custom_target(qr_jar)
EOF
}

# Runs the tree's test command; its status in `status`, its standard error in `$dir/err`.
run_test_command() {
  local dir=$work/$1
  (cd "$dir" && FUZZ_SECONDS=1 bash scripts/test.sh >"$dir/out" 2>"$dir/err")
  status=$?
}

tree broken broken
run_test_command broken
err=$(cat "$work/broken/err")
if ((status == 0)); then
  fail "fuzz targets that could not be built: the test command passed"
elif [[ $(tail -1 <<<"$err") != "test: the fuzz targets could not be built: leitor.cpp:12:3: error: no member named x" ]]; then
  fail "fuzz targets that could not be built are not said with their reason: $(tail -3 <<<"$err")"
elif grep -q "found something" <<<"$err"; then
  fail "fuzz targets that could not be built are called a finding"
else
  passed=$((passed + 1))
fi

tree finding finding
run_test_command finding
err=$(cat "$work/finding/err")
if ((status == 0)); then
  fail "a fuzz finding: the test command passed"
elif [[ $(tail -1 <<<"$err") != "test: the fuzz targets found something (see above)" ]]; then
  fail "a fuzz finding is not said: $(tail -3 <<<"$err")"
elif grep -q "could not be built" <<<"$err"; then
  fail "a fuzz finding is called a build failure"
else
  passed=$((passed + 1))
fi

# format.sh outside a git checkout checks the files of the code's folders.
dir=$work/broken
mkdir -p "$dir/app" "$dir/tests"
printf 'int a() { return 1; }\n' >"$dir/app/ok.cpp"
printf 'int  b( ) {return 2;}\n' >"$dir/app/bad.cpp"
printf 'class Bad {\nint  x;\n}\n' >"$dir/tests/Bad.java"
bash "$dir/scripts/format.sh" --check 2>"$dir/format.err" >/dev/null
status=$?
named=$(sed -n 's/^format: \(.*\) differs from its formatted form.*/\1/p' "$dir/format.err" | sort | paste -sd ' ')
if ((status == 0)); then
  fail "format.sh --check passed two files that differ"
elif [[ $named != "app/bad.cpp tests/Bad.java" ]]; then
  fail "format.sh --check named '$named', not 'app/bad.cpp tests/Bad.java'"
elif ! grep -qx "format: 2 of 4 files differ" "$dir/format.err"; then
  fail "format.sh --check does not count the files: $(tail -1 "$dir/format.err")"
else
  passed=$((passed + 1))
fi
bash "$dir/scripts/format.sh" >/dev/null 2>&1
bash "$dir/scripts/format.sh" --check >/dev/null 2>&1 || fail "format.sh --check fails once format.sh formatted"

echo "$passed passed, $failed failed"
((failed == 0))
