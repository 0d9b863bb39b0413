# Quorvelle: `make play` builds and starts the game, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages needed to build, play and test.
PACKAGES = cmake make g++ pkg-config libsfml-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev zlib1g-dev libzip-dev \
           xvfb xauth xdotool x11-apps x11-utils imagemagick sox

# Extra packages for the reliability checks: clang and libFuzzer, valgrind.
CHECK_PACKAGES = clang-14 libclang-rt-14-dev libfuzzer-14-dev valgrind

# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 300
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS = level_list level_image player_files replay pack_install
# Frames of the random soak run.
SOAK_FRAMES ?= 100000

# Tests draw into a virtual X server unless there is a display already.
XRUN = $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1024x768x24 -noreset")
# Runs one program on an X server of its own, with its own scratch and settings folders.
OWN_DISPLAY = $(CURDIR)/tests/with_own_display.sh

# ccache, when it is there, keeps rebuilds quick.
LAUNCHER = $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Warnings are errors in CI (CI=true), not for players.
WERROR = -DQUORVELLE_WERROR=$(if $(filter true 1 yes,$(CI)),ON,OFF)
# The tests, the benchmark and the fuzz targets are built unless TESTING=OFF
# (`make play` builds the game and its tools alone).
TESTING ?= ON

# Debian packages needed to build and check the .deb (make package).
PACKAGE_TOOLS = dpkg-dev lintian appstream desktop-file-utils file gzip
PACKAGE_DIR ?= build-package

.PHONY: play test sanitize build deps check-deps bench fuzz fuzz-build valgrind soak clean package package-deps demos \
        level-previews

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

check-deps: deps
	@$(MAKE) --no-print-directory install-packages WANTED="$(CHECK_PACKAGES)"

.PHONY: install-packages
install-packages:
	@missing=""; \
	for p in $(WANTED); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=$(TESTING) $(LAUNCHER) $(WERROR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: TESTING = OFF
play: build
	./$(BUILD_DIR)/quorvelle

# Tests draw into real windows and play sounds through OpenAL's silent
# backend, so they need no screen and no sound card: every test brings its own
# X server (tests/with_own_display.sh), so they run side by side, $(JOBS) at once.
test: TESTING = ON
test: build
	ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The unit tests and a shorter soak again, built with the address and
# undefined-behaviour sanitizers (tests/run_sanitized.sh says what it does
# when the leak checker itself crashes).
# The shards of the unit tests and the soak run side by side, each on its own X server.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVELLE_SANITIZE=ON -DBUILD_TESTING=ON $(LAUNCHER) $(WERROR)
	cmake --build build-asan -j $(JOBS) --target quorvelle_tests quorvelle_soak
	ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf ctest --test-dir build-asan --output-on-failure -j $(JOBS) \
	  -R '^(unit_[0-9]+_of_[0-9]+|sanitized_soak)$$'

# The previews of the shipped levels and packs in docs/LEVELS.md, drawn by the checker (no display needed).
# The title's demos, made by the playthrough bot playing the shipped game.
demos: TESTING = ON
demos: build
	mkdir -p media/demos
	$(XRUN) ./$(BUILD_DIR)/tests/quorvelle_make_demo media/demos/demo-1.qrec --seconds 40
	$(XRUN) ./$(BUILD_DIR)/tests/quorvelle_make_demo media/demos/demo-2.qrec --brain --seconds 40
	$(XRUN) ./$(BUILD_DIR)/tests/quorvelle_make_demo media/demos/demo-3.qrec --pack chapelroad --seconds 40

level-previews: build
	mkdir -p docs/levels
	while read -r name; do \
	  ./$(BUILD_DIR)/levelcheck --preview "docs/levels/$$name" "media/data/$$name" >/dev/null || exit 1; \
	done < media/data/levels.txt
	for pack in media/packs/*/; do \
	  pack=$$(basename "$$pack"); mkdir -p "docs/levels/$$pack"; \
	  while read -r name; do \
	    ./$(BUILD_DIR)/levelcheck --preview "docs/levels/$$pack/$$name" "media/packs/$$pack/$$name" >/dev/null || exit 1; \
	  done < "media/packs/$$pack/levels.txt"; \
	done

bench: TESTING = ON
bench: build
	$(OWN_DISPLAY) ./$(BUILD_DIR)/bench/quorvelle_bench
	bench/quiet_cpu.sh ./$(BUILD_DIR)/quorvelle

# The Debian package quorvelle_<version>_<arch>.deb, in the repository root:
# a release build for /usr with Debian's hardening flags, packed by CPack, then
# checked with desktop-file-validate, appstreamcli and lintian.
package-deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGE_TOOLS)"

package: deps package-deps
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  CXXFLAGS="$$CPPFLAGS $$CXXFLAGS" cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DBUILD_TESTING=OFF $(LAUNCHER) $(WERROR)
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target quorvelle quorvelle-levelcheck
	rm -f $(PACKAGE_DIR)/*.deb
	cd $(PACKAGE_DIR) && cpack -G DEB
	desktop-file-validate $(PACKAGE_DIR)/packaging/*.desktop
	appstreamcli validate $(PACKAGE_DIR)/packaging/*.metainfo.xml
	@deb=$$(basename $(PACKAGE_DIR)/*.deb) && mv $(PACKAGE_DIR)/$$deb . && \
	  echo "lintian $$deb" && lintian --info --fail-on error $$deb && echo "Built $$deb"

# libFuzzer targets under ASan and UBSan. Each first replays its committed
# corpus (fuzz/corpus/<target>: seeds and every crash ever found), then fuzzes
# for FUZZ_SECONDS. New inputs go to $(FUZZ_BUILD)/corpus-<target>; a crash is
# saved as $(FUZZ_BUILD)/crash-<target>-*: mend the fault and add the file to
# fuzz/corpus/<target>/ so that it stays a test.
# clang's -Wconversion also warns about signedness (-Wsign-conversion), which
# the game's build does not check: warnings do not fail this build.
fuzz-build: check-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVELLE_FUZZ=ON \
	  -DBUILD_TESTING=ON -DQUORVELLE_WERROR=OFF $(LAUNCHER)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(foreach t,$(FUZZ_TARGETS),--target fuzz_$(t))

fuzz: fuzz-build
	@set -e; for t in $(FUZZ_TARGETS); do \
	  corpus=$(CURDIR)/fuzz/corpus/$$t; scratch=$(CURDIR)/$(FUZZ_BUILD)/corpus-$$t; mkdir -p $$scratch; \
	  echo "== fuzz_$$t: replaying $$corpus"; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -runs=0 -timeout=20 -rss_limit_mb=2048 $$corpus >$(FUZZ_BUILD)/replay-$$t.log 2>&1 || \
	    { tail -40 $(FUZZ_BUILD)/replay-$$t.log; exit 1; }; \
	  echo "== fuzz_$$t: fuzzing for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/crash-$$t- $$scratch $$corpus >$(FUZZ_BUILD)/fuzz-$$t.log 2>&1 || \
	    { tail -60 $(FUZZ_BUILD)/fuzz-$$t.log; echo "fuzz_$$t failed: see $(FUZZ_BUILD)/crash-$$t-*"; exit 1; }; \
	  grep -E '^(#[0-9]+ +DONE|Done)' $(FUZZ_BUILD)/fuzz-$$t.log | tail -2; \
	done

# Valgrind's memcheck over a tour of every shipped level (a few frames drawn
# in each place, one death, the results screen and a new play-through).
# Suppressions in tests/valgrind.supp cover the system libraries only.
valgrind: TESTING = ON
valgrind: check-deps build
	ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf LIBGL_ALWAYS_SOFTWARE=1 $(OWN_DISPLAY) \
	  valgrind --tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite --leak-check=full \
	    --show-leak-kinds=definite --suppressions=$(CURDIR)/tests/valgrind.supp \
	    --gen-suppressions=all --num-callers=30 \
	    ./$(BUILD_DIR)/tests/quorvelle_soak --tour

# The random soak on its own, for longer runs: make soak SOAK_FRAMES=1000000
soak: TESTING = ON
soak: build
	ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf $(OWN_DISPLAY) ./$(BUILD_DIR)/tests/quorvelle_soak --frames $(SOAK_FRAMES)

clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR)
