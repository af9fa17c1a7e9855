# The legs of .ci/run side by side: make -f .ci/legs.mk -j CORES -O -k LEGS=...
# Each leg's builds take their jobs from this make's jobserver (the `+`).
.PHONY: all $(LEGS)
all: $(LEGS)
$(LEGS):
	+@bash .ci/run $@ </dev/null
