# Front door of the project. `make play` plays the game, `make test` runs every test.
# Both install what is missing (scripts/setup) and build first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
DUNMOOR    := $(BUILD)/src/app/dunmoor
FUZZ_SECONDS ?= 30

CLANG_BUILD ?= build-clang

.PHONY: all setup build play test unit clang fuzz monkey soak asan bench art format clean

all: build

setup:
	@bash scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# In a window where there is a display once the desktop backend exists; headless
# (the shipped demo playtest, narrated on the terminal) everywhere else.
play: build
	@bash scripts/play $(DUNMOOR)

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: setup
	@bash fuzz/run.sh $(FUZZ_SECONDS)

# The game builds and passes its tests with clang too, without a warning.
clang: setup
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDUNMOOR_BENCH=OFF -DDUNMOOR_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# The monkey's tests in a sanitizer build of its own (scripts/monkey).
monkey: setup
	@bash scripts/monkey test

# An hour of random play over many seeds under the sanitizers, and its table.
SOAK_SEEDS   ?= 12
SOAK_MINUTES ?= 5
soak: setup
	@bash scripts/monkey soak $(SOAK_SEEDS) $(SOAK_MINUTES)

test: unit clang fuzz monkey

asan: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUNMOOR_SANITIZE=ON -DDUNMOOR_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Release build of its own, every benchmark, and one table of the goals (bench/README.md).
BENCH_BUILD ?= build-bench
bench: setup
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	python3 bench/goals.py $(BENCH_BUILD)

# The generated meshes, visual prefabs, textures and interface pictures (docs/art.md).
art:
	python3 tools/gen_meshes.py
	python3 tools/gen_textures.py
	python3 tools/gen_interface.py

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(BENCH_BUILD)
