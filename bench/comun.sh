# What the benchmark scripts share: their arguments, the taxpayer and period the generated
# workbooks are made for, and the tools they time with.
#   source "$(dirname "$0")/comun.sh" "$@"

build=${1:-build}
work=${2:-/tmp/kestravo-bench}
bin="$build/bin"
# A RUC with a valid check digit and the month of the generated dates: the workbooks are
# measured as ones with few observations.
ruc=20123456786
periodo=202603
mkdir -p "$work"

command -v unzip >/dev/null || { echo "falta unzip (apt-get install unzip)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "falta /usr/bin/time (apt-get install time)" >&2; exit 1; }
