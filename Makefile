# Everyday verbs over the CMake build.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

.PHONY: all test test-asan fuzz bench bench-ir demo clean deps

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Installs the Debian packages the tests need (only those missing).
deps:
	bash tools/install_test_deps.sh

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (clang++ and libFuzzer).
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZING=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash tools/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# pubcvt against its peers and a plain copy (ROUNDS runs each, BATCH_FILES small files).
ROUNDS      ?= 5
BATCH_FILES ?= 2000
bench: all
	$(BUILD)/bench $(BUILD)/bench-work $(CURDIR)/$(BUILD)/pubcvt $(ROUNDS) $(BATCH_FILES)

bench-ir: all
	bash bench/bench_ir.sh $(BUILD)

demo: all
	bash tools/demo.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) demo-out
