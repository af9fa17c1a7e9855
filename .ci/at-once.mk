# Runs the scripts *.sh of the folder it runs in at once, each in a job of
# make's: under a jobserver (a make above, as .ci/legs.mk is), each takes a
# job from it, as every build inside it does, so that builds started side
# by side in one leg count against the cores too. lib.sh's at_once writes
# the scripts and starts this make.
# bash, which passes on the functions the scripts use; sh would drop them.
SHELL := /bin/bash
.PHONY: all
all: $(patsubst %.sh,%.done,$(wildcard *.sh))
%.done: %.sh
	+@bash $< && touch $@
