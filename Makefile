# Two commands for a newcomer: `make run` and `make test`.
#   make                 build (build/bin/)
#   make run [PROGRAM=]  build the suite and its solver if needed (the programs
#                        start one another), start a program in work/ (default
#                        veemodel)
#   make test            install missing packages, build, run every test, then
#                        the same under AddressSanitizer + UndefinedBehaviorSanitizer,
#                        then every libFuzzer target for FUZZ_TEST_SECONDS (all at once),
#                        and builds (does not run) the benchmarks
#   make test-fresh      make test, then make and a scripted make run, on a
#                        fresh Debian 12 root of its own (tools/fresh-machine-test; root only)
#   make bench           build and run the Google Benchmark programs, the
#                        whole-process comparison with nec2c and veecheck's whole run
#   make fuzz            build the libFuzzer targets with clang and run each for FUZZ_SECONDS
#   make install PREFIX=/usr/local [DESTDIR=/tmp/root]
#                        programs, manual pages, README, docs/ and an example
#                        HDWRE.CFG (under share/doc/slopingvee)
#   make uninstall       removes exactly what the last make install installed
#   make deb             a Debian package in build/packages/ (CPack)
# Every build tree also gets the suite's NEC-2 solver, libexec/slopingvee/nec2c
# (Debian's nec2c source with the fbar fix), fetched once into .cache/nec2c.
PROGRAM ?= veemodel
# More cmake settings for the build trees, e.g.
# CMAKE_FLAGS=-DSLOPINGVEE_NEC2C_CACHE=/elsewhere to share a solver cache.
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 30
FUZZ_TEST_SECONDS ?= 20
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# libncurses-dev: terminfo (libtinfo) for the text screen; dpkg-dev, patch
# and make build the suite's NEC-2 solver
# from Debian's nec2c source (apt-get source; tools/nec2c/build-solver).
BUILD_PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libpng-dev libchafa-dev libglib2.0-dev \
  libncurses-dev dpkg-dev patch make
FUZZ_PACKAGES := $(BUILD_PACKAGES) clang libclang-rt-14-dev
# make deb: CPack finds the shared libraries' packages with dpkg-shlibdeps
# (dpkg-dev), on the executables that file(1) picks out.
DEB_PACKAGES := $(BUILD_PACKAGES) dpkg-dev file
# The tests also read the manual pages (man-db, groff), trace the argument
# answers (strace), and build, unpack and check the Debian package; Debian's
# nec2c shows that veecheck refuses it for its ground fault; ncurses-term
# has the terminfo entries of the terminals the tests play; Debian's Python
# with scikit-rf reads the Touchstone files back as users' tools would (and
# python3 reads the terminal tests' byte logs); mount mounts the small file
# system that the full-disk test fills; the terminal tests read process
# states with ps (procps); make test also builds the benchmarks
# (libbenchmark-dev), without running them.
TEST_PACKAGES := $(FUZZ_PACKAGES) tmux nec2c time man-db groff strace dpkg-dev file lintian ncurses-term \
  python3 python3-scikit-rf mount procps libbenchmark-dev
# make test-fresh: mmdebstrap makes the fresh Debian root.
FRESH_PACKAGES := mmdebstrap
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev time

CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
# The fuzz build: clang, every library with libFuzzer's coverage hooks and the sanitizers.
CONFIGURE_FUZZ = CXX=clang++ cmake -S . -G Ninja -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) \
  -DSLOPINGVEE_TESTS=OFF -DSLOPINGVEE_FUZZ=ON

.PHONY: all build run test test-fresh bench fuzz install uninstall deb clean deps-build deps-test deps-bench deps-fuzz deps-deb deps-fresh

all: build

build: deps-build
	$(CONFIGURE) -B build >/dev/null
	ninja -C build -j $(JOBS)

run: deps-build
	@$(CONFIGURE) -B build >/dev/null
	@ninja -C build -j $(JOBS) suite
	@mkdir -p work
	@[ -f work/HDWRE.CFG ] || printf '12,640,480\r\n' > work/HDWRE.CFG
	cd work && ../build/bin/$(PROGRAM)

test: deps-test
	$(CONFIGURE) -B build >/dev/null
	ninja -C build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS)
	$(CONFIGURE) -B build-asan -DSLOPINGVEE_SANITIZE=ON >/dev/null
	ninja -C build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	$(CONFIGURE_FUZZ) >/dev/null
	ninja -C build-fuzz -j $(JOBS)
	./tools/run-fuzzers build-fuzz $(FUZZ_TEST_SECONDS)
	@# The benchmarks are built (not run), so that none of them falls behind the code.
	$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release -DSLOPINGVEE_TESTS=OFF -DSLOPINGVEE_BENCH=ON >/dev/null
	ninja -C build-bench -j $(JOBS)

test-fresh: deps-fresh
	./tools/fresh-machine-test

bench: deps-bench
	$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release -DSLOPINGVEE_TESTS=OFF -DSLOPINGVEE_BENCH=ON >/dev/null
	ninja -C build-bench -j $(JOBS)
	@for program in build-bench/bench-bin/*_bench; do echo "== $$program"; $$program --benchmark_repetitions=10 --benchmark_report_aggregates_only=true || exit 1; done
	./bench/compare_processes.sh build-bench/bin
	./bench/veecheck_process.sh build-bench/bin
	./bench/bandopt_process.sh build-bench/bin

fuzz: deps-fuzz
	$(CONFIGURE_FUZZ) >/dev/null
	ninja -C build-fuzz -j $(JOBS)
	./tools/run-fuzzers build-fuzz $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" ./tools/install-suite build "$(PREFIX)"

uninstall:
	./tools/uninstall-suite build

deb: deps-deb
	$(CONFIGURE) -B build >/dev/null
	ninja -C build -j $(JOBS)
	cpack --config build/CPackConfig.cmake -B build/packages
	@ls build/packages/*.deb

clean:
	rm -rf build build-asan build-bench build-fuzz

deps-build:
	@./tools/ensure-packages $(BUILD_PACKAGES)
deps-test:
	@./tools/ensure-packages $(TEST_PACKAGES)
deps-bench:
	@./tools/ensure-packages $(BENCH_PACKAGES)
deps-fuzz:
	@./tools/ensure-packages $(FUZZ_PACKAGES)
deps-deb:
	@./tools/ensure-packages $(DEB_PACKAGES)
deps-fresh:
	@./tools/ensure-packages $(FRESH_PACKAGES)
