# Runs the scripts *.sh of its folder at once (lib.sh's at_once), each in
# a job of the jobserver above, if any, as every build inside it.
SHELL := /bin/bash  # which passes on exported functions, as sh would not
.PHONY: all
all: $(patsubst %.sh,%.done,$(wildcard *.sh))
%.done: %.sh
	+@bash $< && touch $@
