# The legs of .ci/run side by side, which .ci/run starts as
#
#   make -f .ci/legs.mk -j CORES -O -k LEGS="..." NODE_LEGS="..." FAILED=FILE
#
# Each leg is `bash .ci/run LEG`, its output shown whole when it ends (-O).
# Every build in it takes its jobs from this make's jobserver (the `+`
# passes it on), so all of them together run at most CORES jobs. The legs
# in NODE_LEGS need the tools from the npm registry, fetched once for all
# into CMMDC_CI_TOOLS: node-legs fetches them first, then runs those legs
# in a make of its own, on the same jobserver, so that they start as soon
# as the tools are there; the others start meanwhile. A leg that fails
# adds its name to FAILED, and the rest go on (-k).
NODE := $(filter $(NODE_LEGS),$(LEGS))
.PHONY: all node-legs $(LEGS)
all: $(if $(NODE),node-legs) $(filter-out $(NODE),$(LEGS))
node-legs:
	@bash -c '. .ci/lib.sh && fetch_node_tools "$$CMMDC_CI_TOOLS"' || \
	  { echo "the tools from the npm registry: expected npm ci to fetch them; it failed:"; \
	    cat "$$CMMDC_CI_TOOLS.log"; printf '%s\n' $(NODE) >>"$(FAILED)"; exit 1; }
	+@$(MAKE) -f .ci/legs.mk --no-print-directory $(NODE)
$(LEGS):
	+@bash .ci/run $@ </dev/null || { echo "-- $@: FAILED"; echo $@ >>"$(FAILED)"; exit 1; }
