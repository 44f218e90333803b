#!/usr/bin/env bash
# The tokenizer benchmark on each core in turn, to tell whether the host is slowing one:
# run it before and after a measurement, and keep figures taken with every core fast.
#   bench/sondear_nucleos.sh [BUILD_DIR]
set -euo pipefail

bin="${1:-build}/bin/kestravo_bench_xml_tokenizer"
command -v taskset >/dev/null || { echo "falta taskset (apt-get install util-linux)" >&2; exit 1; }
for nucleo in $(seq 0 $(($(nproc) - 1))); do
  taskset -c "$nucleo" "$bin" --benchmark_filter='Worksheet<FastXmlTokenizer>' --benchmark_min_time=0.3 2>/dev/null |
    awk -v n="$nucleo" '/Worksheet/ { sub("bytes_per_second=", "", $NF); printf "núcleo %s: %s\n", n, $NF }'
done
