# `make run` starts Veltaro, `make test` runs every test; both set up a fresh
# Debian 12 machine first (root, or a user with sudo).
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := $(shell grep -v '^\s*\#' deps/debian.txt)

.PHONY: deps configure build test run bench bench-e2e sanitize install package clean

deps:
	@missing=$$(dpkg-query -W -f='$${Package} $${Status}\n' $(PACKAGES) 2>/dev/null \
	  | awk '$$NF == "installed" { print $$1 }' | sort > $(BUILD).have; \
	  printf '%s\n' $(PACKAGES) | sort | comm -23 - $(BUILD).have; rm -f $(BUILD).have); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build sanitize
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The core under AddressSanitizer and UBSan, with a short fixed fuzzing run.
sanitize: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-san -DCMAKE_BUILD_TYPE=Debug \
	  -DVELTARO_CORE_ONLY=ON -DVELTARO_SANITIZE=ON -DVELTARO_FUZZ=ON
	cmake --build $(BUILD)-san -j $(JOBS)
	ctest --test-dir $(BUILD)-san --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/veltaro

# DESTDIR, when given, is prepended to every installed path (staged installs).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the build, veltaro_<version>_<arch>.deb in the build folder.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	$(BUILD)/bench/bench_parse

# Veltaro on a private desktop: shortcut latency, memory, 1000 mixed lookups.
bench-e2e: build
	cmake --build $(BUILD) -j $(JOBS) --target bench_e2e
	$(BUILD)/bench/e2e/bench_e2e latency
	$(BUILD)/bench/e2e/bench_e2e memory
	$(BUILD)/bench/e2e/bench_e2e endurance

clean:
	rm -rf $(BUILD)
