# Runs the scripts *.sh of the folder it runs in at once (lib.sh's
# at_once), each in a job of the jobserver above, if any, as every build
# inside it: builds started side by side in a leg count against the cores.
SHELL := /bin/bash  # which passes on exported functions, as sh would not
.PHONY: all
all: $(patsubst %.sh,%.done,$(wildcard *.sh))
%.done: %.sh
	+@bash $< && touch $@
