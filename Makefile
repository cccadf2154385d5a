# make run  - installs what is missing, builds and starts Zarvo32; ARGS='...' are passed
#            on as written ("$" included): make run ARGS="'$/path/job.rip'"
# make test - installs what is missing, builds and runs every test
# make install [PREFIX=dir] - lays Zarvo32 under ~/.local (or PREFIX)
# make uninstall - removes what the last install from the build folder laid
# make deb  - builds the Debian package zarvo32_VERSION-1_ARCH.deb and its
#            zarvo32-dbgsym_VERSION-1_ARCH.ddeb with Debian's build flags in
#            build-deb (DEB_BUILD=dir)
# make deb-check - make deb, then lintian and hardening-check on the packages
# make lint [LINT_SINCE=rev] - builds, then runs clang-tidy (.clang-tidy) on the
#            project's sources (those changed since the merge base with rev)
# make test-asan - builds the core and command-line tests with the address and
#            undefined-behaviour sanitizers in build-asan and runs them
# WERROR=ON (any target that builds) makes every compiler warning an error, as CI does
BUILD ?= build
ARGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local
WERROR ?= OFF
ASAN_BUILD ?= build-asan
DEB_BUILD ?= build-deb

.PHONY: all setup configure build run test lint test-asan install uninstall deb deb-check clean

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/program/zarvo32 $(value ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# LINT_SINCE=REV checks only the sources changed since the merge base with REV.
lint: build
	@JOBS=$(JOBS) bash scripts/lint.sh $(if $(LINT_SINCE),--changed $(LINT_SINCE)) $(BUILD)

# Leak checks stay off: a command-line test watches zarvo32 under strace, and
# LeakSanitizer ends a program that runs under ptrace with a fatal error.
# A finding of either sanitizer ends the program with a failing status.
test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_WERROR=$(WERROR) -DZARVO_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target core_tests cli_tests test_doubles
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -L '^(core|cli)$$'

install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@bash scripts/uninstall.sh $(BUILD)

deb: setup
	@bash scripts/build_deb.sh $(DEB_BUILD) $(JOBS) $(WERROR)

deb-check: deb
	@bash scripts/check_deb.sh $(DEB_BUILD)

clean:
	@rm -rf $(BUILD) $(DEB_BUILD)
