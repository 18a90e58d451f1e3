# The two commands a fresh Debian 12 machine needs:
#   make run    installs what is missing, builds Release and starts huemill
#   make test   installs what is missing, builds and runs every test
JOBS        ?= $(shell nproc)
BUILD_DIR   ?= build/release
ASAN_DIR    ?= build/asan
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: run test test-asan build deps clean format format-check fuzz

# Plain `make`: install what is missing and build both programs.
.DEFAULT_GOAL := build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@exec $(BUILD_DIR)/bin/huemill

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure --timeout 600 -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# run in shards of about 16 cases per process (a sanitized process takes
# about two seconds to start and to check for leaks at exit).
# Line tables only (-g1): the reports keep their file and line numbers, and
# the tree compiles in about a fifth less time than with full debug information.
test-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHM_SANITIZE=ON -DHM_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DHM_TEST_SHARD_SIZE=16 $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --timeout 600 -j $(JOBS)

# The libFuzzer programs of fuzz/ (clang, sanitizers, built in build/fuzz),
# each run for FUZZ_SECONDS; `make test` only replays their corpora.
fuzz:
	@fuzz/run.sh $(FUZZ_SECONDS)

# Every C++ file of the project in the one style of .clang-format.
FORMAT_FILES = git ls-files '*.cpp' '*.h' | grep -v '^fuzz/corpus/'
format: deps
	@$(FORMAT_FILES) | xargs clang-format -i

# Fails, naming the files, when a file is not in that style (CI runs it first).
format-check: deps
	@$(FORMAT_FILES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
