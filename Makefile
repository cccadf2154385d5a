# make run  - installs what is missing, builds and starts Zarvo32; ARGS='...' are passed
#            on as written ("$" included): make run ARGS="'$/path/job.rip'"
# make test - installs what is missing, builds and runs every test
# make install [PREFIX=dir] - lays Zarvo32 under ~/.local (or PREFIX)
# make uninstall - removes what the last install from the build folder laid
# make deb  - builds the Debian package zarvo32_VERSION-1_ARCH.deb in the build folder
BUILD ?= build
ARGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local

.PHONY: all setup configure build run test install uninstall deb clean

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/program/zarvo32 $(value ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@bash scripts/uninstall.sh $(BUILD)

# One package in the build folder: an older version's is replaced.
deb: build
	@rm -f $(BUILD)/zarvo32_*.deb
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD)
