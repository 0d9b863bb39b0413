# Quorvelle: `make play` builds and starts the game, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages needed to build, play and test.
PACKAGES = cmake make g++ pkg-config libsfml-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev \
           xvfb xauth xdotool x11-apps x11-utils imagemagick sox

.PHONY: play test sanitize build deps bench clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi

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

clean:
	rm -rf $(BUILD_DIR)
