# Quorvelle: `make play` builds and starts the game, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages needed to build, play and test.
PACKAGES = cmake make g++ pkg-config libsfml-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev \
           xvfb xauth xdotool x11-apps x11-utils imagemagick sox

.PHONY: play test sanitize build deps bench clean package package-deps

# Debian packages needed to build and check the .deb (make package).
PACKAGE_TOOLS = dpkg-dev lintian appstream desktop-file-utils file gzip
PACKAGE_DIR ?= build-package

# install_missing: installs the packages of $(1) that are not installed yet.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/quorvelle

# Tests draw into real windows and play sounds through OpenAL's silent
# backend, so they need no screen and no sound card.
test: build
	@if [ -n "$$DISPLAY" ]; then \
	  ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf ctest --test-dir $(BUILD_DIR) --output-on-failure; \
	else \
	  ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
	    ctest --test-dir $(BUILD_DIR) --output-on-failure; \
	fi

# The unit tests again, built with the address and undefined-behaviour sanitizers.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVELLE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target quorvelle_tests
	@if [ -n "$$DISPLAY" ]; then \
	  ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf ./build-asan/tests/quorvelle_tests; \
	else \
	  ALSOFT_CONF=$(CURDIR)/tests/alsoft-null.conf xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./build-asan/tests/quorvelle_tests; \
	fi

bench: build
	xvfb-run -a ./$(BUILD_DIR)/bench/quorvelle_bench

# The Debian package quorvelle_<version>_<arch>.deb, in the repository root:
# a release build for /usr with Debian's hardening flags, packed by CPack, then
# checked with desktop-file-validate, appstreamcli and lintian.
package-deps:
	$(call install_missing,$(PACKAGE_TOOLS))

package: deps package-deps
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  CXXFLAGS="$$CPPFLAGS $$CXXFLAGS" cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target quorvelle
	rm -f $(PACKAGE_DIR)/*.deb
	cd $(PACKAGE_DIR) && cpack -G DEB
	desktop-file-validate $(PACKAGE_DIR)/packaging/*.desktop
	appstreamcli validate --no-net $(PACKAGE_DIR)/packaging/*.metainfo.xml
	@deb=$$(basename $(PACKAGE_DIR)/*.deb) && mv $(PACKAGE_DIR)/$$deb . && \
	  echo "lintian $$deb" && lintian --info --fail-on error $$deb && echo "Built $$deb"

clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR)
