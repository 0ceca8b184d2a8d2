#!/bin/sh
# Stand-in for xdg-open in tests: records its argument count and arguments, then behaves as asked.
log="${STARHOLD_URL_LOG:?}"
{
    echo "$#"
    for argument in "$@"; do
        printf '%s\n' "$argument"
    done
} > "$log.part"
mv "$log.part" "$log"
[ -n "$STARHOLD_URL_SLEEP" ] && sleep "$STARHOLD_URL_SLEEP"
exit "${STARHOLD_URL_EXIT:-0}"
