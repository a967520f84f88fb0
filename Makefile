# Slidewright: `make run` and `make test` do the whole set-up on a fresh Debian 12 machine.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
WINDOWS_BUILD ?= build-windows
PACKAGE_BUILD ?= $(BUILD)/package
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 5
# WERROR=ON (as CI runs) makes every compiler warning an error in all builds.
WERROR     ?= OFF
# The benchmark programs are built with everything else, so a change that
# breaks one shows in `make test`; `make bench` runs them from a Release build.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_WERROR=$(WERROR) -DSW_BENCH=ON

.PHONY: all deps configure build install run screenshot test test-main test-asan fuzz windows test-windows bench package test-package format check-format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# What the build made, into PREFIX (DESTDIR=... in front of the prefix, as
# packagers use it).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

run: build
	@bash scripts/run-example.sh $(BUILD)

# The editor on the example, photographed on a virtual display.
screenshot: build
	bash scripts/screenshot.sh $(BUILD)

# Every test: the code's format, the main build, the core under ASan+UBSan,
# a short fuzzing run, the Debian package and the Windows build under Wine.
test: check-format test-main test-asan fuzz test-package test-windows

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON -DSW_CORE_ONLY=ON -DSW_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_FUZZ=ON -DSW_CORE_ONLY=ON -DSW_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Qt-free core and the command-line tool's first program for Windows
# (MinGW-w64), their format libraries built once into $(WINDOWS_BUILD)/deps.
windows: deps
	bash scripts/windows-deps.sh $(WINDOWS_BUILD)
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DSW_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_BUILD)/deps/prefix -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_WERROR=$(WERROR)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows tests under Wine, then the Windows tool beside the Linux one.
test-windows: windows build
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)
	bash tests/windows/cross_check.sh $(BUILD) $(WINDOWS_BUILD)

# The Debian package slidewright_VERSION_ARCH.deb in $(PACKAGE_BUILD): a
# Release build of only what the package holds (prefix /usr; Debian's
# optimisation and hardening flags from dpkg-buildflags, which the Release
# flags leave alone but for NDEBUG), put together by CPack.
PACKAGE_TARGETS = slidewright slidewright-cli slidewright-cli-full slidewright-settings manpages package-docs
DEB_BUILD_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g

package: deps
	env CFLAGS="$$($(DEB_BUILD_FLAGS) dpkg-buildflags --get CFLAGS) $$($(DEB_BUILD_FLAGS) dpkg-buildflags --get CPPFLAGS)" \
	    CXXFLAGS="$$($(DEB_BUILD_FLAGS) dpkg-buildflags --get CXXFLAGS) $$($(DEB_BUILD_FLAGS) dpkg-buildflags --get CPPFLAGS)" \
	    LDFLAGS="$$($(DEB_BUILD_FLAGS) dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSW_WERROR=$(WERROR) \
	    -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target $(PACKAGE_TARGETS)
	rm -f $(PACKAGE_BUILD)/slidewright_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The package's checks (packaging/check-package.sh): lintian, the desktop
# entry and the AppStream data, the programs run from the unpacked package
# and, as root, an install with apt, a run from /usr/bin and a removal.
test-package: package
	bash packaging/check-package.sh $(PACKAGE_BUILD)/slidewright_*.deb

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSW_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash scripts/run-benchmarks.sh $(BENCH_BUILD)

# Every C++ file is formatted; a hand-aligned table of bytes keeps its layout
# between "clang-format off" and "clang-format on" comments.
CXX_FILES = git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h'

format:
	$(CXX_FILES) | xargs clang-format -i

check-format: deps
	$(CXX_FILES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(WINDOWS_BUILD)
