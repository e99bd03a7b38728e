#!/usr/bin/env bash
# Runs a command on its own virtual X server. xvfb-run -a picks the first server number it
# thinks is free, which two runs starting together (other worktrees, parallel tests) both
# take; a random starting point keeps them apart. -noreset: by default the server resets
# when its last client leaves and refuses the next one meanwhile, and a suite that opens
# one window after another would now and then find no display.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x720x24 -noreset" "$@"
